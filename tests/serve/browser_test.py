#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The page in a real browser: headless Chromium driven by chromedriver.

Starts rymbar-serve on a free port over a temporary copy of the fixture,
types a word, sees its rhymes, changes an option, goes Back, adds a word and
finds it, and keeps a screenshot of the result page. Exit 77 (skipped) when
Chromium, its driver or Selenium is not installed.
"""
import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.parse

SKIP = 77

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions as EC
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("skipped: python3-selenium is not installed")
    sys.exit(SKIP)


def die_with_parent():
    # PR_SET_PDEATHSIG: a test that dies leaves no server behind.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)


def start_server(server, directory):
    process = subprocess.Popen([server, "--dir", directory, "--port", "0"], stdout=subprocess.PIPE, text=True,
                               preexec_fn=die_with_parent)
    url = process.stdout.readline().strip()
    if not url.startswith("http://127.0.0.1:"):
        process.kill()
        raise SystemExit("rymbar-serve printed %r first" % url)
    return process, url


def stop_server(process):
    # By its own pid, and it must end cleanly.
    process.terminate()
    code = process.wait(timeout=10)
    assert code == 0, "rymbar-serve ended with %d" % code


def browser(profile):
    binary = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if not binary or not driver_path:
        print("skipped: chromium and chromium-driver are not installed")
        sys.exit(SKIP)
    options = webdriver.ChromeOptions()
    options.binary_location = binary
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1000,900",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(driver_path), options=options)


def words_shown(driver):
    return [b.text for b in driver.find_elements(By.CSS_SELECTOR, "#vysledky button.word")]


def query_of(driver):
    return urllib.parse.parse_qs(urllib.parse.urlparse(driver.current_url).query)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--screenshot", required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="rymbar-browser-")
    data = os.path.join(work, "data")
    shutil.copytree(args.fixture, data)
    shutil.copy(args.tables, os.path.join(data, "verse.cfg"))
    server, url = start_server(args.server, data)
    driver = None
    try:
        driver = browser(os.path.join(work, "profile"))
        wait = WebDriverWait(driver, 10)
        driver.get(url)
        assert "Rymbar" in driver.title, driver.title

        # Typing alone searches, after a short pause; the address follows.
        field = driver.find_element(By.ID, "slovo")
        field.send_keys("láska")
        wait.until(lambda d: "páska" in words_shown(d))
        # The ranked list: rhymes by ear, the perfect one first, without the word itself.
        assert words_shown(driver)[0] == "páska" and "láska" not in words_shown(driver), words_shown(driver)
        assert query_of(driver).get("slovo") == ["láska"], driver.current_url
        groups = [h.text for h in driver.find_elements(By.CSS_SELECTOR, "#vysledky h2")]
        assert groups and all("slabik" in g or "Nepřesné" in g for g in groups), groups
        driver.save_screenshot(args.screenshot)

        # An option: three letters must agree; a new entry of the history.
        driver.find_element(By.CSS_SELECTOR, "#moznosti summary").click()
        Select(driver.find_element(By.ID, "pismena")).select_by_value("5")
        wait.until(lambda d: query_of(d).get("pismena") == ["5"])
        wait.until(lambda d: "páska" not in words_shown(d))

        # Back: the query before the option, and its rhymes again.
        driver.back()
        wait.until(lambda d: "pismena" not in query_of(d))
        wait.until(lambda d: "páska" in words_shown(d))
        assert Select(driver.find_element(By.ID, "pismena")).first_selected_option.get_attribute("value") == ""

        # The keyboard alone: the rhymes of a found word, from its second control.
        more = driver.find_element(By.CSS_SELECTOR, "#vysledky button.more[aria-label='Hledat rýmy na páska']")
        more.send_keys(Keys.ENTER)
        wait.until(lambda d: query_of(d).get("slovo") == ["páska"])
        assert driver.find_element(By.ID, "slovo").get_attribute("value") == "páska"

        # A query from the address (a bookmark) where nothing rhymes: a plain message.
        driver.get(url + "?slovo=xyzzyq&pismena=5")
        wait.until(lambda d: "nic nerýmuje" in d.find_element(By.ID, "stav").text)
        assert driver.find_element(By.ID, "slovo").get_attribute("value") == "xyzzyq"
        assert driver.find_element(By.ID, "moznosti").get_attribute("open") is not None

        # A new word: kind, pattern from the example words, preview, confirm.
        driver.find_element(By.CSS_SELECTOR, "#pridani summary").click()
        driver.find_element(By.ID, "nove").send_keys("másk")
        driver.find_element(By.CSS_SELECTOR, "input[name=druh-noveho][value='1']").click()
        zena = driver.find_element(By.XPATH, "//div[@id='vzory-volby']/label[normalize-space()='Žena']/input")
        zena.click()
        driver.find_element(By.ID, "ukazat").click()
        wait.until(lambda d: any(li.text.startswith("máska") for li in d.find_elements(By.CSS_SELECTOR, "#tvary li")))
        save = driver.find_element(By.ID, "ulozit")
        assert save.is_enabled()
        save.click()
        wait.until(lambda d: "Uloženo" in d.find_element(By.ID, "stav-noveho").text)
        with open(os.path.join(data, "SLOVA", "m.txt"), "rb") as stored:
            assert stored.read() == "másk,1,6\r\n".encode("cp852"), "stored exactly once"

        # Found by the next search (on the automatic letter count again).
        Select(driver.find_element(By.ID, "pismena")).select_by_value("")
        field = driver.find_element(By.ID, "slovo")
        field.clear()
        field.send_keys("láska", Keys.ENTER)
        wait.until(lambda d: "máska" in words_shown(d))

        # The page's policy let nothing be blocked, and no script failed.
        problems = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        assert not problems, problems

        # The server is gone: the page says so.
        stop_server(server)
        server = None
        field.clear()
        field.send_keys("noc", Keys.ENTER)
        wait.until(lambda d: "Server neodpovídá" in d.find_element(By.ID, "stav").text)
    finally:
        if driver:
            driver.quit()
        if server:
            stop_server(server)
        shutil.rmtree(work, ignore_errors=True)
    print("browser test passed; screenshot in", args.screenshot)


if __name__ == "__main__":
    main()
