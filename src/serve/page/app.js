// SPDX-License-Identifier: GPL-2.0-or-later
// The page: a search as the poet types, its query in the address, and the
// form that adds a word. Every text from the dictionary or the server
// reaches the page as textContent, never as HTML.
"use strict";

const PAGE_SIZE = 200;
const TYPING_PAUSE_MS = 300;

// The pattern chooser's example words, as the add-word dialog shows them;
// the pattern of the noun in row r, column c is r + 6 c.
const NOUN_PATTERNS = ["Muž", "Pán", "Hrad", "Stroj", "Předseda", "Soudce",
                       "Žena", "Růže", "Píseň", "Kost", "Město", "Moře",
                       "Kuře", "Stavení"];
const ADJECTIVE_PATTERNS = ["Jarní", "Mladý", "Otcův", "Matčin"];

const $ = (id) => document.getElementById(id);
const field = $("slovo");
const results = $("vysledky");
const status = $("stav");
const moreButton = $("dalsi");

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function setStatus(node, text, isError) {
  node.textContent = text;
  node.classList.toggle("chyba", Boolean(isError));
}

// The Czech half of the server's {"error": "Czech / English"}.
async function errorText(response) {
  try {
    const body = await response.json();
    if (body && typeof body.error === "string") return body.error.split(" / ")[0];
  } catch (e) { /* not JSON */ }
  return "Server odpověděl chybou " + response.status + ".";
}

const UNREACHABLE = "Server neodpovídá. Běží ještě rymbar-serve?";

// ---- the query and the address ----

function fillLetterChoices() {
  const select = $("pismena");
  for (let n = 1; n <= 30; n++) {
    const option = element("option", "", n === 1 ? "1 písmeno" : n < 5 ? n + " písmena" : n + " písmen");
    option.value = String(n);
    select.append(option);
  }
}

// The page's own names in the address: /?slovo=láska&pismena=3&...
function queryFromControls() {
  const query = new URLSearchParams();
  const word = field.value.trim();
  if (word) query.set("slovo", word);
  if ($("pismena").value) query.set("pismena", $("pismena").value);
  if ($("slabiky").value) query.set("slabiky", $("slabiky").value);
  const off = [...document.querySelectorAll("input[name=druh]")].filter((b) => !b.checked).map((b) => b.value);
  if (off.length) query.set("bez", off.join(","));
  if (document.querySelector("input[name=bezna]:checked").value) query.set("bezna", "1");
  if ($("zvuk").checked) query.set("zvuk", "1");
  return query;
}

function controlsFromQuery(query) {
  field.value = query.get("slovo") || "";
  $("pismena").value = query.get("pismena") || "";
  if ($("pismena").selectedIndex < 0) $("pismena").value = "";
  $("slabiky").value = query.get("slabiky") || "";
  if ($("slabiky").selectedIndex < 0) $("slabiky").value = "";
  const off = (query.get("bez") || "").split(",");
  for (const box of document.querySelectorAll("input[name=druh]")) box.checked = !off.includes(box.value);
  const common = query.get("bezna") === "1" ? "1" : "";
  for (const radio of document.querySelectorAll("input[name=bezna]")) radio.checked = radio.value === common;
  $("zvuk").checked = query.get("zvuk") === "1";
  if (query.get("pismena") || query.get("slabiky") || query.get("bez") || query.get("zvuk") || query.get("bezna"))
    $("moznosti").open = true;
}

// The page's query as the API's parameters.
function apiQuery(query, offset) {
  const api = new URLSearchParams();
  api.set("word", query.get("slovo"));
  if (query.get("pismena")) api.set("letters", query.get("pismena"));
  if (query.get("slabiky")) api.set("syllables", query.get("slabiky"));
  if (query.get("bez")) api.set("off", query.get("bez"));
  if (query.get("bezna")) api.set("common", "1");
  if (query.get("zvuk")) api.set("sound", "1");
  api.set("limit", String(PAGE_SIZE));
  if (offset) api.set("offset", String(offset));
  return api;
}

// ---- the results ----

let shown = null;  // {query, offset, seen: Set of forms, groups: Map}
let searchNumber = 0;

function syllableHeading(n) {
  if (n === 1) return "1 slabika";
  if (n >= 2 && n <= 4) return n + " slabiky";
  return n + " slabik";
}

// What a near rhyme differs in, as rymbar-find's near field names it.
const NEAR_KINDS = {
  length: ["délka", "délka samohlásky"],
  voicing: ["znělost", "znělost souhlásky"],
  consonant: ["souhláska", "jedna souhláska konce"],
  "last-syllable": ["poslední slabika", "shoda jen v poslední slabice"],
};

function isNear(hit) { return typeof hit.near === "string" && hit.near !== ""; }

function groupFor(hit) {
  const near = isNear(hit);
  const key = near ? "near" : "s" + hit.syllables;
  let group = shown.groups.get(key);
  if (!group) {
    const section = element("section", near ? "group near" : "group");
    const heading = element("h2", "", near ? "Nepřesné rýmy (podle zvuku)" : syllableHeading(hit.syllables));
    heading.id = "skupina-" + key;
    section.setAttribute("aria-labelledby", heading.id);
    const list = element("ul", "words");
    section.append(heading, list);
    group = {section, list, order: near ? 1000 : hit.syllables};
    shown.groups.set(key, group);
    // Groups by syllable count, the near rhymes last.
    const later = [...shown.groups.values()].filter((g) => g.order > group.order && g.section.isConnected)
      .sort((a, b) => a.order - b.order)[0];
    results.insertBefore(section, later ? later.section : null);
  }
  return group;
}

async function copyWord(word) {
  try {
    await navigator.clipboard.writeText(word);
    setStatus(status, "Zkopírováno: " + word);
  } catch (e) {
    setStatus(status, "Slovo nelze zkopírovat; označte ho a zkopírujte ručně: " + word, true);
  }
}

function addHit(hit) {
  if (shown.seen.has(hit.form)) return;
  shown.seen.add(hit.form);
  const item = element("li");
  const word = element("button", "word", hit.form);
  word.type = "button";
  word.title = "Zkopírovat";
  word.setAttribute("aria-label", hit.form + ", zkopírovat");
  word.addEventListener("click", () => copyWord(hit.form));
  item.append(word);
  if (isNear(hit)) {
    const [short, long] = NEAR_KINDS[hit.near] || [hit.near, hit.near];
    const kind = element("span", "near-kind", short);
    kind.title = "Liší se " + long;
    kind.setAttribute("aria-label", "liší se " + long);
    item.append(kind);
  }
  // A word only verse attests: the dictionary does not know it.
  if (hit.file === "verse-only-words.txt") {
    const verse = element("span", "verse-only", "z veršů");
    verse.title = "Slovo ze starších veršů, slovník ho nezná";
    verse.setAttribute("aria-label", "slovo ze starších veršů");
    item.append(verse);
  }
  if (typeof hit.poets === "number" && hit.poets > 0) {
    const poets = element("span", "poets", "×" + hit.poets);
    poets.title = "Básníci tato slova rýmovali " + hit.poets + "×";
    poets.setAttribute("aria-label", "básníci rýmovali " + hit.poets + "×");
    item.append(poets);
  }
  const more = element("button", "more", "→");
  more.type = "button";
  more.title = "Rýmy na " + hit.form;
  more.setAttribute("aria-label", "Hledat rýmy na " + hit.form);
  more.addEventListener("click", () => {
    field.value = hit.form;
    search("push");
    field.focus();
  });
  item.append(more);
  groupFor(hit).list.append(item);
}

async function fetchRhymes(query, offset) {
  const number = ++searchNumber;
  let response;
  try {
    response = await fetch("/api/rhymes?" + apiQuery(query, offset).toString());
  } catch (e) {
    if (number === searchNumber) setStatus(status, UNREACHABLE, true);
    return null;
  }
  if (number !== searchNumber) return null;  // a newer search has started
  if (!response.ok) {
    setStatus(status, await errorText(response), true);
    return null;
  }
  const hits = await response.json();
  return number === searchNumber ? hits : null;
}

async function show(query) {
  moreButton.hidden = true;
  if (!query.get("slovo")) {
    results.replaceChildren();
    setStatus(status, "");
    return;
  }
  setStatus(status, "Hledám…");
  const hits = await fetchRhymes(query, 0);
  if (!hits) return;
  results.replaceChildren();
  shown = {query, offset: hits.length, seen: new Set(), groups: new Map()};
  hits.forEach(addHit);
  if (hits.length === 0) {
    setStatus(status, "Na „" + query.get("slovo") + "“ se nic nerýmuje. Zkuste méně shodných písmen nebo rýmy podle zvuku.");
  } else {
    setStatus(status, "Rýmy na „" + query.get("slovo") + "“: " + shown.seen.size + (hits.length === PAGE_SIZE ? " a další" : ""));
  }
  moreButton.hidden = hits.length < PAGE_SIZE;
}

async function showMore() {
  if (!shown) return;
  const hits = await fetchRhymes(shown.query, shown.offset);
  if (!hits) return;
  shown.offset += hits.length;
  hits.forEach(addHit);
  setStatus(status, "Rýmy na „" + shown.query.get("slovo") + "“: " + shown.seen.size + (hits.length === PAGE_SIZE ? " a další" : ""));
  moreButton.hidden = hits.length < PAGE_SIZE;
}

// "push" makes a new entry of the history (Enter, an option, a word's
// rhymes); "replace" keeps one entry while the poet types.
function search(how) {
  const query = queryFromControls();
  const url = query.toString() ? "/?" + query.toString() : "/";
  const current = location.pathname + location.search;
  if (url !== current) {
    if (how === "push") history.pushState(null, "", url);
    else history.replaceState(null, "", url);
  }
  show(query);
}

let typingTimer = 0;
field.addEventListener("input", () => {
  clearTimeout(typingTimer);
  typingTimer = setTimeout(() => search("replace"), TYPING_PAUSE_MS);
});
$("hledani").addEventListener("submit", (event) => {
  event.preventDefault();
  clearTimeout(typingTimer);
  search("push");
});
$("moznosti").addEventListener("change", () => {
  if (field.value.trim()) search("push");
});
moreButton.addEventListener("click", showMore);
window.addEventListener("popstate", () => {
  const query = new URLSearchParams(location.search);
  controlsFromQuery(query);
  show(query);
});

// ---- adding a word ----

const newWord = $("nove");
const newStatus = $("stav-noveho");
const saveButton = $("ulozit");
const formsList = $("tvary");
let previewed = null;  // the parameters whose forms are shown

function chosenClass() { return Number(document.querySelector("input[name=druh-noveho]:checked").value); }

function fillPatterns() {
  const wordClass = chosenClass();
  const names = wordClass === 1 ? NOUN_PATTERNS : wordClass === 3 ? ADJECTIVE_PATTERNS : [];
  const box = $("vzory-volby");
  box.replaceChildren();
  names.forEach((name, pattern) => {
    const label = element("label");
    const radio = element("input");
    radio.type = "radio";
    radio.name = "vzor";
    radio.value = String(pattern);
    radio.checked = pattern === 0;
    label.append(radio, document.createTextNode(" " + name));
    box.append(label);
  });
  $("vzory").hidden = names.length === 0;
}

function newWordParams() {
  const params = new URLSearchParams();
  params.set("word", newWord.value.trim());
  params.set("class", String(chosenClass()));
  const pattern = document.querySelector("input[name=vzor]:checked");
  if (pattern && !$("vzory").hidden) params.set("pattern", pattern.value);
  return params;
}

function forgetPreview() {
  previewed = null;
  saveButton.disabled = true;
  formsList.replaceChildren();
}

async function preview() {
  forgetPreview();
  const params = newWordParams();
  if (!params.get("word")) {
    setStatus(newStatus, "Napište slovo.", true);
    return;
  }
  const made = await fetchForNewWord("/api/forms?" + params.toString());
  if (!made) return;
  showForms(made);
  previewed = params.toString();
  saveButton.disabled = false;
  setStatus(newStatus, "Takto se slovo bude skloňovat. Je to správně? Pak ho uložte.");
}

// The add-word form's answer as JSON; null, with the reason in the form's
// status line, when the server cannot be reached or refuses.
async function fetchForNewWord(url, options) {
  let response;
  try {
    response = await fetch(url, options);
  } catch (e) {
    setStatus(newStatus, UNREACHABLE, true);
    return null;
  }
  if (!response.ok) {
    setStatus(newStatus, await errorText(response), true);
    return null;
  }
  return response.json();
}

function showForms(made) {
  formsList.replaceChildren();
  for (const form of made.forms) {
    const item = element("li", "", form.form);
    if (form.label) item.append(" ", element("span", "label", form.label));
    formsList.append(item);
  }
}

async function save() {
  if (previewed !== newWordParams().toString()) return preview();
  const params = newWordParams();
  const body = {word: params.get("word"), class: Number(params.get("class"))};
  if (params.get("pattern") !== null) body.pattern = Number(params.get("pattern"));
  const made = await fetchForNewWord("/api/words", {
    method: "POST",
    headers: {"Content-Type": "application/json"},
    body: JSON.stringify(body),
  });
  if (!made) return;
  showForms(made);
  saveButton.disabled = true;
  previewed = null;
  setStatus(newStatus, "Uloženo do souboru " + made.file + ": " + made.word + ".");
}

$("nove-slovo").addEventListener("submit", (event) => {
  event.preventDefault();
  preview();
});
$("nove-slovo").addEventListener("change", (event) => {
  if (event.target.name === "druh-noveho") fillPatterns();
  if (previewed !== null && previewed !== newWordParams().toString()) forgetPreview();
});
newWord.addEventListener("input", () => { if (previewed !== null) forgetPreview(); });
saveButton.addEventListener("click", save);

// ---- start ----

fillLetterChoices();
fillPatterns();
{
  const query = new URLSearchParams(location.search);
  controlsFromQuery(query);
  if (query.get("slovo")) show(query);
}
