#!/usr/bin/env python3
"""Checks that source files and headers compile on their own.

A build with unity batches compiles sixteen files as one, so a file that leans on an include an
earlier file of its batch made still compiles there, and breaks the first build that compiles it
alone (a warm compiler cache turns the batches off). This compiles each chosen file by itself with
-fsyntax-only, using the flags its own target is compiled with in the given build folder, and
prints every file that does not compile with its first error.

Which files:
  --all            every source and header of src/, tests/, bench/, tools/ and fuzz/;
  --since REV      the files changed since REV (committed or not), and every file that includes,
                   directly or not, a header that lost an #include line since REV (it may have
                   leant on what that line brought). A line is not lost when the header still
                   brings what it named: it includes a file of the same name from another place
                   (the file moved), or one of the project's files it now includes, directly or
                   not, has that very line;
  --since-file F   as --since, with REV read from the first word of file F that is a commit;
  FILE...          exactly these files (with --flags-of PATH: compiled with the flags of PATH's
                   target, for files outside the build).
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ROOTS = ("src", "tests", "bench", "tools", "fuzz")
SOURCE_ENDINGS = (".cpp", ".h")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Any include line, quoted or angled, as "name" or <name>.
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*("[^"]+"|<[^>]+>)', re.M)
# Files that are not meant to compile on their own: the layering probes (some must fail) and the
# fixtures of the checks.
SKIPPED = re.compile(r"^tests/layering/")


def git(*args):
    return subprocess.run(["git", *args], cwd=TOP, capture_output=True, text=True)


def project_files():
    out = git("ls-files", "--cached", "--others", "--exclude-standard", "--", *ROOTS).stdout.split()
    return sorted(f for f in out if f.endswith(SOURCE_ENDINGS) and os.path.exists(os.path.join(TOP, f)))


def usable_cpus():
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except AttributeError:
        return os.cpu_count() or 1


class Flags:
    """The compile flags of each project file's target, from a build folder's compilation database
    (a unity batch's flags stand for every file the batch includes)."""

    def __init__(self, build_dir):
        path = os.path.join(build_dir, "compile_commands.json")
        if not os.path.exists(path):
            sys.exit(f"check-includes: no {path} (configure the build folder first)")
        self.by_file = {}
        self.by_target = {}
        for entry in json.load(open(path)):
            args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
            # The command that makes a precompiled header compiles no project file.
            if "-emit-pch" in args or entry["file"].endswith("cmake_pch.hxx.cxx"):
                continue
            flags = self._strip(args)
            target = self._target(args)
            src = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
            record = (entry["directory"], flags)
            if "/Unity/" in src and os.path.exists(src):
                for included in INCLUDE_LINE.findall(open(src).read()):
                    self.by_file[os.path.abspath(included)] = record
            else:
                self.by_file[src] = record
            if target:
                self.by_target.setdefault(target, record)

    @staticmethod
    def _strip(args):
        keep, skip = [], 0
        for i, a in enumerate(args):
            if skip:
                skip -= 1
                continue
            if i == 0 and a.endswith("ccache"):
                continue
            if a in ("-o", "-c", "-MF", "-MT", "-MQ", "-include"):
                skip = 1
                continue
            # Clang's precompiled header: -Xclang -include-pch -Xclang F -Xclang -include -Xclang F
            # (and -Xclang -emit-pch where the header is made). Another -Xclang goes with the
            # argument it passes, and none is left without one.
            if a == "-Xclang":
                following = args[i + 1] if i + 1 < len(args) else None
                if following in ("-include-pch", "-include"):
                    skip = 3
                elif following is not None and following != "-emit-pch":
                    keep += [a, following]
                    skip = 1
                else:
                    skip = 1
                continue
            if a.endswith((".cpp", ".cxx", ".cc", ".c")) or a in ("-MD", "-MMD", "-Winvalid-pch"):
                continue
            keep.append(a)
        return keep

    @staticmethod
    def _target(args):
        for i, a in enumerate(args):
            if a == "-o" and i + 1 < len(args):
                m = re.search(r"CMakeFiles/([^/]+)\.dir/", args[i + 1])
                return m.group(1) if m else None
        return None

    def for_file(self, path, users=None):
        """The flags to compile `path` with, or None when no target of the build compiles it or
        anything beside it. A header takes the flags of the nearest source that includes it (its
        target sees the include roots the header is written for), else of a source beside it."""
        path = os.path.abspath(path)
        if path in self.by_file:
            return self.by_file[path]
        if users:
            seen, todo = set(), [os.path.relpath(path, TOP)]
            while todo:
                nxt = []
                for f in todo:
                    for u in sorted(users.get(f, ())):
                        if u in seen:
                            continue
                        seen.add(u)
                        record = self.by_file.get(os.path.join(TOP, u))
                        if record is not None:
                            return record
                        nxt.append(u)
                todo = nxt
        # A header (or a file the build leaves out): a source of the same folder, else of the
        # nearest folder above it inside the same root.
        folder = os.path.dirname(path)
        stop = next((os.path.join(TOP, r) for r in ROOTS if path.startswith(os.path.join(TOP, r) + os.sep)), TOP)
        while True:
            for src, record in self.by_file.items():
                if os.path.dirname(src) == folder:
                    return record
            if folder == stop or len(folder) <= len(TOP):
                break
            folder = os.path.dirname(folder)
        for src, record in self.by_file.items():
            if src.startswith(folder + os.sep):
                return record
        return None


def includes_of(files):
    """Each project file's quoted includes, resolved to project files by their path's end."""
    by_tail = {}
    for f in files:
        parts = f.split("/")
        for n in range(1, len(parts) + 1):
            by_tail.setdefault("/".join(parts[-n:]), []).append(f)
    graph = {}
    for f in files:
        text = open(os.path.join(TOP, f), errors="replace").read()
        targets = set()
        for inc in INCLUDE_LINE.findall(text):
            near = os.path.normpath(os.path.join(os.path.dirname(f), inc))
            if near in files:
                targets.add(near)
            else:
                targets.update(by_tail.get(inc, []))
        graph[f] = targets
    return graph


def changed_since(rev):
    """The files changed since `rev`, and each header that lost an include line since then with
    the lines it lost (as "name" or <name>)."""
    if git("cat-file", "-e", rev + "^{commit}").returncode != 0:
        print(f"check-includes: {rev} is not a commit of this clone; checking every file instead")
        return None, {}
    names = set(git("diff", "--name-only", "--diff-filter=AMR", rev, "--", *ROOTS).stdout.split())
    names |= set(git("ls-files", "--others", "--exclude-standard", "--", *ROOTS).stdout.split())
    names = {n for n in names if n.endswith(SOURCE_ENDINGS)}
    lost = {}
    diff = git("diff", "-U0", rev, "--", *[r + "/*.h" for r in ROOTS]).stdout
    current = None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            current = line[6:] if line.startswith("+++ b/") else None
        elif line.startswith("-#") and current:
            m = ANY_INCLUDE.match(line[1:])
            if m:
                lost.setdefault(current, set()).add(m.group(1))
    return names, lost


def still_brought(header, lines, graph):
    """The lost `lines` of `header` that it brings anyway: a file of the same name is included
    from elsewhere, or a project file it includes (directly or not) has the line itself."""
    text = open(os.path.join(TOP, header), errors="replace").read()
    own = set(ANY_INCLUDE.findall(text))
    own_names = {os.path.basename(i[1:-1]) for i in own}
    reached, todo = set(), list(graph.get(header, ()))
    while todo:
        f = todo.pop()
        if f in reached or f == header:
            continue
        reached.add(f)
        todo.extend(graph.get(f, ()))
    through = set()
    for f in reached:
        through |= set(ANY_INCLUDE.findall(open(os.path.join(TOP, f), errors="replace").read()))
    return {l for l in lines if l in own or os.path.basename(l[1:-1]) in own_names or l in through}


def choose(args, files, users):
    if args.files:
        return [os.path.relpath(os.path.abspath(f), TOP) for f in args.files]
    if args.all:
        return files
    rev = args.since
    if args.since_file:
        words = open(os.path.join(TOP, args.since_file)).read().split()
        rev = next((w for w in words if re.fullmatch(r"[0-9a-f]{7,40}", w)), None)
        if rev is None:
            sys.exit(f"check-includes: no commit named in {args.since_file}")
    changed, lost = changed_since(rev)
    if changed is None:
        return files
    chosen = {f for f in changed if f in set(files)}
    graph = includes_of(files)
    lost = [h for h, lines in lost.items() if h in graph and lines - still_brought(h, lines, graph)]
    if lost:
        todo = list(lost)
        while todo:
            h = todo.pop()
            for u in users.get(h, ()):
                if u not in chosen:
                    chosen.add(u)
                    todo.append(u)
    return sorted(chosen)


def users_of(files):
    """Which files include each file."""
    users = {}
    for f, incs in includes_of(files).items():
        for i in incs:
            users.setdefault(i, set()).add(f)
    return users


def check(path, flags, scratch, users):
    record = flags.for_file(os.path.join(TOP, path), users) if flags.override is None else flags.override
    if record is None:
        return path, None
    directory, cmd = record
    full = os.path.join(TOP, path)
    if path.endswith(".h"):
        # Through a one-line source, so the header is not taken for the main file.
        stub = os.path.join(scratch, re.sub(r"[^A-Za-z0-9]", "_", path) + ".cpp")
        with open(stub, "w") as out:
            out.write(f'#include "{full}"\n')
        full = stub
    r = subprocess.run(cmd + ["-fsyntax-only", full], cwd=directory, capture_output=True, text=True)
    if r.returncode == 0:
        return path, ""
    errors = [l for l in r.stderr.splitlines() if "error" in l] or r.stderr.strip().splitlines() or ["?"]
    first = errors[0]
    first = first.split(TOP + "/", 1)[-1]
    return path, first[:300]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build-dir", required=True)
    g = p.add_mutually_exclusive_group()
    g.add_argument("--all", action="store_true")
    g.add_argument("--since")
    g.add_argument("--since-file")
    p.add_argument("--flags-of", help="compile the given files with the flags of this file's target")
    p.add_argument("--jobs", type=int, default=usable_cpus())
    p.add_argument("files", nargs="*")
    args = p.parse_args()
    if not (args.all or args.since or args.since_file or args.files):
        p.error("name files, or give --all, --since or --since-file")

    files = [f for f in project_files() if not SKIPPED.search(f)]
    users = users_of(files)
    chosen = choose(args, files, users)
    flags = Flags(os.path.abspath(args.build_dir))
    flags.override = flags.for_file(os.path.join(TOP, args.flags_of)) if args.flags_of else None
    if args.flags_of and flags.override is None:
        sys.exit(f"check-includes: the build compiles nothing like {args.flags_of}")

    failed, unchecked = [], []
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(args.jobs) as pool:
        for path, error in pool.map(lambda f: check(f, flags, scratch, users), chosen):
            if error is None:
                unchecked.append(path)
            elif error:
                failed.append((path, error))
                print(f"{path}: does not compile on its own: {error}", flush=True)
    print(f"check-includes: {len(chosen) - len(unchecked)} files compiled on their own, {len(failed)} failed"
          + (f", {len(unchecked)} not built by this folder" if unchecked else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
