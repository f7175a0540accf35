#!/usr/bin/env python3
"""Checks that plug-in modules open in a host's process.

Usage: check-plugin-modules.py [--open-check PROGRAM] [--expect vst3,clap] PATH...

Each PATH is a build's artefacts folder (Glimmerkey_artefacts/<config>, holding VST3/ and CLAP/),
a .vst3 bundle or a .clap file. For each VST3 shared object and CLAP file found it checks that:
  - the module does not ask for static TLS (the STATIC_TLS flag that initial-exec thread-locals
    give it): a host that opened other modules first has too little of it left, and the loader
    refuses the module ("cannot allocate memory in static TLS block");
  - only the format's entry points leave the module, so nothing binds to a host's own copy of
    the framework or to another plug-in's;
  - it opens with dlopen in python3 (ctypes), and in PROGRAM when one is given (tests/host's
    gk_module_open_check: a plain program that opens a few common host libraries first).
--expect names the formats that must be found (both by default).
Prints "PASS: ..." and exits 0 when every check holds; prints "FAIL: ..." lines otherwise.
"""
import argparse
import glob
import os
import subprocess
import sys

ENTRY_POINTS = {
    "vst3": {"GetPluginFactory", "ModuleEntry", "ModuleExit"},
    "clap": {"clap_entry"},
}


def modules_in(path):
    if path.endswith(".clap") and os.path.isfile(path):
        return [("clap", path)]
    if path.rstrip("/").endswith(".vst3") and os.path.isdir(path):
        return [("vst3", p) for p in glob.glob(os.path.join(path, "Contents", "x86_64-linux", "*.so"))]
    found = []
    for bundle in glob.glob(os.path.join(path, "VST3", "*.vst3")):
        found += modules_in(bundle)
    for clap in glob.glob(os.path.join(path, "CLAP", "*.clap")):
        found += modules_in(clap)
    return found


def dynamic_flags(path):
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return [line for line in out.splitlines() if "(FLAGS)" in line]


def exported_symbols(path):
    out = subprocess.run(["nm", "-D", "--defined-only", path], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3:
            names.add(parts[2].split("@")[0])
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--open-check", help="a program that dlopens the modules given to it")
    parser.add_argument("--expect", default="vst3,clap", help="formats that must be found")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()

    found = [m for path in args.paths for m in modules_in(path)]
    missing_kinds = sorted(set(args.expect.split(",")) - {kind for kind, _ in found})
    failures = []
    if missing_kinds:
        failures.append("no %s module found in %s (build them first, e.g. cmake --build build-release "
                        "--target Glimmerkey_VST3 Glimmerkey_CLAP)" % (" or ".join(missing_kinds), ", ".join(args.paths)))

    for kind, path in found:
        name = os.path.basename(path)
        flags = dynamic_flags(path)
        if any("STATIC_TLS" in line for line in flags):
            failures.append("%s asks for static TLS: initial-exec thread-locals in the module; hosts that opened "
                            "other modules first cannot load it" % name)
        exported = exported_symbols(path)
        extra = sorted(exported - ENTRY_POINTS[kind])
        if extra:
            failures.append("%s exports %d symbols besides its entry points, e.g. %s" % (name, len(extra), ", ".join(extra[:5])))
        absent = sorted(ENTRY_POINTS[kind] - exported)
        if absent:
            failures.append("%s lacks its entry points %s" % (name, ", ".join(absent)))

    paths = [p for _, p in found]
    # A plain process: nothing preloaded, no sanitizer settings inherited from a test run.
    env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")}
    if args.open_check and paths:
        program = subprocess.run([args.open_check] + paths, capture_output=True, text=True, env=env)
        print(program.stdout, end="")
        if program.returncode != 0:
            failures.append("a plain program could not open the modules:\n" + program.stdout + program.stderr)

    for path in paths:
        python = subprocess.run([sys.executable, "-c", "import ctypes, sys; ctypes.CDLL(sys.argv[1])", path],
                                capture_output=True, text=True, env=env)
        if python.returncode != 0:
            last = (python.stderr.strip().splitlines() or ["?"])[-1]
            failures.append("%s does not open in a plain process: %s" % (os.path.basename(path), last))
        else:
            print("python3 opened %s" % path)

    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("PASS: %d plug-in modules open in a plain process, without static TLS, exporting only their entry points"
              % len(paths))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
