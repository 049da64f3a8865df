"""Lighthouse on the site, served gzip-compressed as static hosts do, as a phone and as a
desktop, each run in a fresh profile of Debian's Chromium. Accessibility, best practices and
SEO must score 100 in every run. Performance is aimed at 95 on the phone and 98 on the
desktop. These machines are shared, and a neighbour's work only ever slows a run, never
speeds it: the run least slowed is the best measure of the page. So the test fails when even
the best of five runs as a phone, or of three as a desktop, scores below 90 on the phone or 95
on the desktop; once a run reaches that floor, the verdict is known, and no more runs are
made. Prints every run's scores. The phone has more runs: its simulated CPU is four times
slower than the host, so any slowing of the host moves its score four times as far.

Usage: /usr/bin/python3 tests/web/lighthouse_audit.py --site SITE --lighthouse CLI_JS
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

from site_tests import finish

from drivers import processes
from drivers.selenium_browsers import CHROMIUM_FLAGS
from drivers.static_host import hosted

CATEGORIES = ["performance", "accessibility", "best-practices", "seo"]
ALWAYS_FULL = ["accessibility", "best-practices", "seo"]


class FormFactor:
    def __init__(self, name, preset_options, runs, aim, floor):
        self.name = name
        self.preset_options = preset_options
        self.runs = runs  # at most
        self.aim = aim  # the performance score aimed at
        self.floor = floor  # the best run's score below which the test fails


# Lighthouse's threshold for a host too slow for its CPU multipliers.
SLOW_HOST_INDEX = 1000

FORM_FACTORS = [
    FormFactor("mobile", [], runs=5, aim=95, floor=90),
    FormFactor("desktop", ["--preset=desktop"], runs=3, aim=98, floor=95),
]


def lighthouse(args, address, form_factor, options):
    """One call of Lighthouse's command line, in a process group of its own that is ended
    whatever happens: Lighthouse's Chromium with it."""
    command = [
        args.node, args.lighthouse, address, "--quiet",
        f"--only-categories={','.join(CATEGORIES)}",
        f"--chrome-flags={' '.join(CHROMIUM_FLAGS)}", *form_factor.preset_options, *options,
    ]
    environment = dict(os.environ, CHROME_PATH=args.chromium)
    process = processes.start(command, env=environment, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        _, errors = process.communicate(timeout=120)
    finally:
        processes.end_group(process)
    if process.returncode != 0:
        raise AssertionError(f"Lighthouse failed ({process.returncode}):\n{errors}")


def run_lighthouse(args, address, form_factor, folder):
    """One Lighthouse run; returns its report.

    Lighthouse simulates a phone from a load at the host's own speed, multiplying the time of
    the main thread's work by 4 (1 as a desktop). That suits a host whose benchmark index is at
    least SLOW_HOST_INDEX: below it, Lighthouse warns that the multiplier should be lowered in
    proportion. So the load's artifacts are kept, and on such a host audited again with the
    multiplier lowered."""
    os.makedirs(folder)
    artifacts = os.path.join(folder, "artifacts")
    report = audited(args, address, form_factor, folder, [f"--gather-mode={artifacts}",
                                                           f"--audit-mode={artifacts}"])
    index = report["environment"]["benchmarkIndex"]
    if index >= SLOW_HOST_INDEX:
        return report
    multiplier = round(report["configSettings"]["throttling"]["cpuSlowdownMultiplier"] *
                       index / SLOW_HOST_INDEX, 2)
    # An audit refuses settings other than the gathering's, so both give the lowered one.
    with open(os.path.join(artifacts, "artifacts.json"), encoding="utf-8") as file:
        gathered = json.load(file)
    gathered["settings"]["throttling"]["cpuSlowdownMultiplier"] = multiplier
    with open(os.path.join(artifacts, "artifacts.json"), "w", encoding="utf-8") as file:
        json.dump(gathered, file)
    return audited(args, address, form_factor, folder, [
        f"--audit-mode={artifacts}", f"--throttling.cpuSlowdownMultiplier={multiplier}"])


def audited(args, address, form_factor, folder, options):
    """Lighthouse's report, from a call with `options`."""
    report_path = os.path.join(folder, "report.json")
    lighthouse(args, address, form_factor,
               [*options, "--output=json", f"--output-path={report_path}"])
    with open(report_path, encoding="utf-8") as file:
        return json.load(file)


def scores_of(report):
    return {name: round(100 * (report["categories"][name]["score"] or 0)) for name in CATEGORIES}


def shortfalls(report, category):
    """The audits of a category that fell short, as lines to print."""
    audits = report["audits"]
    lines = []
    for reference in report["categories"][category]["auditRefs"]:
        audit = audits[reference["id"]]
        if reference["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
            lines.append(f"    {audit['id']}: {audit['title']} ({audit.get('displayValue', '')})")
    return lines


def audit(args, address, form_factor, folder):
    """Runs Lighthouse as one form factor until a run's performance reaches the floor, or the
    runs are used up; returns the problems found."""
    problems = []
    performance = []
    for run in range(1, form_factor.runs + 1):
        run_folder = os.path.join(folder, f"{form_factor.name}-{run}")
        report = run_lighthouse(args, address, form_factor, run_folder)
        scores = scores_of(report)
        performance.append(scores["performance"])
        throttling = report["configSettings"]["throttling"]
        print(f"{form_factor.name} run {run}: " +
              ", ".join(f"{name} {score}" for name, score in scores.items()) +
              f" (benchmark index {report['environment']['benchmarkIndex']:g}, CPU slowdown "
              f"{throttling['cpuSlowdownMultiplier']:g})", flush=True)
        for category in ALWAYS_FULL:
            if scores[category] < 100:
                problems.append(f"{form_factor.name} run {run}: {category} {scores[category]}")
                problems.extend(shortfalls(report, category))
        if scores["performance"] >= form_factor.floor:
            break
    best = max(performance)
    verdict = "meets" if best >= form_factor.aim else "falls short of"
    print(f"{form_factor.name}: performance {best} at best in {len(performance)} of at most "
          f"{form_factor.runs} runs, {verdict} the aim of {form_factor.aim} (fails below "
          f"{form_factor.floor})")
    if best < form_factor.floor:
        problems.append(f"{form_factor.name}: performance {best} in the best run is below "
                        f"{form_factor.floor}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--lighthouse", required=True, help="lighthouse/cli/index.js")
    parser.add_argument("--node", default="node")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    args = parser.parse_args()

    problems = []
    with hosted(args.site) as host, tempfile.TemporaryDirectory() as folder:
        for form_factor in FORM_FACTORS:
            problems += audit(args, host.address, form_factor, folder)
    return finish(problems)


if __name__ == "__main__":
    sys.exit(main())
