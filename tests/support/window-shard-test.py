#!/usr/bin/env python3
"""Checks the window shards' runner (window-shard.py) and the summary (scripts/test-summary.py) with
a stand-in test program: a journey that passes its second run counts as passed and its first
failure is named; one that needed its second run the last time it ran too (the run before, or
another shard of the same run) fails the shard and counts as failed; a journey that passes its
first run leaves the record.
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SHARD = os.path.join(HERE, "window-shard.py")
SUMMARY = os.path.join(HERE, "..", "..", "scripts", "test-summary.py")

# Writes GoogleTest's XML for the tests FAKE_TESTS names (or those --gtest_filter names); a test
# fails while its count in the FAKE_PLAN file is above zero, which each failure lowers.
FAKE = r'''
import json, os, sys
tests = os.environ["FAKE_TESTS"].split(",")
output = ""
for arg in sys.argv[1:]:
    if arg.startswith("--gtest_filter="):
        tests = arg[len("--gtest_filter="):].split(":")
    if arg.startswith("--gtest_output=xml:"):
        output = arg[len("--gtest_output=xml:"):]
plan_file = os.environ["FAKE_PLAN"]
plan = json.load(open(plan_file))
cases = []
for name in tests:
    suite, test = name.split(".")
    if plan.get(name, 0) > 0:
        plan[name] -= 1
        if os.environ.get("FAKE_APP_LEAKS"):
            # The app the journey started leaked: the journey relays its report as its failure.
            print("Failed\n*** Leaked objects detected: 1 instance(s) of class VST3PluginInstance")
        cases.append(f'<testcase classname="{suite}" name="{test}"><failure message="the picture never came"/></testcase>')
    else:
        cases.append(f'<testcase classname="{suite}" name="{test}"/>')
json.dump(plan, open(plan_file, "w"))
open(output, "w").write("<testsuites>" + "".join(cases) + "</testsuites>")
print("ran", ",".join(tests))
print(f"[==========] {len(cases)} tests from 1 test suite ran. (5 ms total)")
if os.environ.get("FAKE_OWN_LEAKS"):
    print("*** Leaked objects detected: 2 instance(s) of class StringArray")
sys.exit(1 if any("failure" in c for c in cases) or os.environ.get("FAKE_OWN_LEAKS") else 0)
'''


class Bench:
    def __init__(self, folder: str):
        self.folder = folder
        self.fake = os.path.join(folder, "fake.py")
        with open(self.fake, "w") as f:
            f.write(FAKE)
        self.record = os.path.join(folder, "window-reruns.json")
        self.plan = os.path.join(folder, "plan.json")
        self.results = os.path.join(folder, "results")
        self.problems = []

    def run_shard(self, shard: str, tests: list, fails: dict, **fake) -> tuple:
        """Runs one shard of the stand-in program; its exit code and output. `fake`: FAKE_APP_LEAKS
        or FAKE_OWN_LEAKS set for the stand-in."""
        os.makedirs(self.results, exist_ok=True)
        with open(self.plan, "w") as f:
            json.dump(fails, f)
        environment = dict(os.environ, FAKE_TESTS=",".join(tests), FAKE_PLAN=self.plan)
        environment.update({k: "1" for k, v in fake.items() if v})
        done = subprocess.run([sys.executable, SHARD, "--record", self.record, os.path.join(self.results, shard + ".xml"),
                               sys.executable, self.fake], env=environment, capture_output=True, text=True)
        return done.returncode, done.stdout

    def summary(self) -> str:
        return subprocess.run([sys.executable, SUMMARY, self.results], capture_output=True, text=True).stdout

    def new_run(self):
        """A new run of the suite: empty results, the record kept (the build folder's)."""
        subprocess.run(["rm", "-rf", self.results])

    def expect(self, what: str, ok: bool, detail: str = ""):
        print(("ok: " if ok else "FAILED: ") + what)
        if not ok:
            self.problems.append(what)
            if detail:
                print("  " + detail.replace("\n", "\n  "))


def main() -> int:
    with tempfile.TemporaryDirectory() as folder:
        bench = Bench(folder)
        tests = ["ChopGroupWindow.Preview", "OtherWindow.Journey"]

        code, out = bench.run_shard("editor.windows.0", tests, {"ChopGroupWindow.Preview": 1})
        summary = bench.summary()
        bench.expect("a journey that passes its second run passes the shard", code == 0, out)
        bench.expect("the summary names its first failure",
                     "passed on its second run: ChopGroupWindow.Preview (first run: the picture never came)" in summary, summary)
        bench.expect("the summary counts it passed", "2 passed, 0 failed" in summary, summary)

        bench.new_run()
        code, out = bench.run_shard("editor.windows.0", tests, {"ChopGroupWindow.Preview": 1})
        summary = bench.summary()
        bench.expect("needing the second run in two runs in a row fails the shard", code != 0, out)
        bench.expect("the shard says why", "needed its second run the last time it ran too" in out, out)
        bench.expect("the summary counts it failed, with its first failure",
                     "1 passed, 1 failed" in summary and "failed: ChopGroupWindow.Preview (it needed a second run" in summary
                     and "the picture never came" in summary, summary)

        bench.new_run()
        code, out = bench.run_shard("editor.windows.0", tests, {})
        bench.expect("a clean run passes", code == 0, out)
        with open(bench.record) as f:
            held = json.load(f)["needed a second run"]
        bench.expect("a journey that passed its first run leaves the record", held == [], str(held))

        bench.new_run()
        code, out = bench.run_shard("editor.windows.0", tests, {"OtherWindow.Journey": 1})
        bench.expect("after a clean run one second run is allowed again", code == 0, out)
        code, out = bench.run_shard("editor.windows.1", ["OtherWindow.Journey"], {"OtherWindow.Journey": 1})
        bench.expect("a second run needed in another shard or pass of the same run fails", code != 0, out)

        bench.new_run()
        code, out = bench.run_shard("editor.windows.0", ["ChopGroupWindow.Preview"], {"ChopGroupWindow.Preview": 2})
        summary = bench.summary()
        bench.expect("a journey that fails both runs fails the shard", code != 0, out)
        bench.expect("and is counted failed", "0 passed, 1 failed" in summary, summary)

        # A leak report inside a failed journey is the app's it started: that journey runs again.
        bench.new_run()
        subprocess.run(["rm", "-f", bench.record])
        code, out = bench.run_shard("editor.windows.0", tests, {"OtherWindow.Journey": 1}, FAKE_APP_LEAKS=True)
        bench.expect("a journey whose app leaked runs again and the shard passes", code == 0, out)
        bench.expect("and it is named as needing its second run", "OtherWindow.Journey: passed on its second run" in out, out)
        # The test program's own leak report, after its run ended, fails the shard as it stands.
        bench.new_run()
        subprocess.run(["rm", "-f", bench.record])
        code, out = bench.run_shard("editor.windows.0", tests, {}, FAKE_OWN_LEAKS=True)
        bench.expect("the program's own leaks at its exit fail the shard", code != 0 and "leaked objects at its exit" in out, out)
    print("window-shard-test: " + ("all passed" if not bench.problems else f"{len(bench.problems)} failed"))
    return 1 if bench.problems else 0


if __name__ == "__main__":
    sys.exit(main())
