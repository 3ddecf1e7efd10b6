-- SPDX-License-Identifier: GPL-2.0-or-later
-- wrk: each connection walks through the page's queries (QUERIES, one
-- target a line, in the file named by the environment) and every answer
-- is checked: status 200 and a JSON list. done() prints the counts.
local targets = {}
for line in io.lines(os.getenv("SERVE_QUERIES")) do targets[#targets + 1] = line end
local next_target = 1
local threads = {}

function setup(thread)
  thread:set("bad", 0)
  thread:set("good", 0)
  threads[#threads + 1] = thread
end

function request()
  local target = targets[next_target]
  next_target = next_target % #targets + 1
  return wrk.format("GET", target)
end

function response(status, headers, body)
  if status == 200 and body:sub(1, 1) == "[" and body:sub(-2) == "]\n" then
    good = good + 1
  else
    bad = bad + 1
  end
end

function done(summary, latency, requests)
  local good, bad = 0, 0
  for _, thread in ipairs(threads) do
    good = good + thread:get("good")
    bad = bad + thread:get("bad")
  end
  io.write(string.format("CHECKED good=%d bad=%d\n", good, bad))
  io.write(string.format("LATENCY p50=%.3f p99=%.3f\n", latency:percentile(50) / 1000, latency:percentile(99) / 1000))
  io.write(string.format("RATE %.2f\n", summary.requests / (summary.duration / 1e6)))
  io.write(string.format("ERRORS connect=%d read=%d write=%d status=%d timeout=%d\n", summary.errors.connect,
                         summary.errors.read, summary.errors.write, summary.errors.status, summary.errors.timeout))
end
