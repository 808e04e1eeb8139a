#!/usr/bin/env python3
"""Checks that the folders of Qiro/ and QiroCore/ stay in layers.

Usage: python3 scripts/check-layers.py [CHECKOUT] [--top Qiro] [--trim]

Each checked folder <top> holds two lists:
  <top>/LAYERS         its folders from the bottom up, one layer a line ("name: Folder Folder ...").
                       A folder may include only folders of lower lines, or folders before it on
                       its own line. A planned folder may be listed before it exists.
  <top>/LAYERS-BUDGET  the includes that still go up, one "From -> To" a line: debts, each
                       paid off by a later change. Nothing may be added, and a paid one must go.

An include is read as ../shared/tools/folder-ties.py reads it: every #include "<top>/<Folder>/..."
at the start of a line and every Q_MOC_INCLUDE("<top>/<Folder>/...") in the .h and .cpp files below
<top>, counted once per pair of folders; a file directly in <top> (main.cpp) is the program, above
every folder. Fails, naming the files, when
  - an include goes up (which every pair of folders that include each other has) outside the budget;
  - the budget lists a pair that no longer goes up (--trim deletes those lines);
  - a folder holding sources is not in LAYERS, or a folder is listed twice;
  - a quoted include names no folder ("Foo.h"), so it could not be placed.
Reads only the sources, so it takes well under a second.
"""
import collections
import os
import re
import sys

TOPS = ('Qiro', 'QiroCore')
# Quoted includes that need no folder: the files moc generates beside the build.
GENERATED = re.compile(r'(^moc_.*\.cpp|\.moc)$')
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    """The folders in order, bottom first, and the problems of the list itself."""
    order, problems = [], []
    with open(path) as fh:
        for number, line in enumerate(fh, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            if ':' not in line:
                problems.append(f'{path}:{number}: a layer reads "name: Folder Folder ..."')
                continue
            for folder in line.split(':', 1)[1].split():
                if folder in order:
                    problems.append(f'{path}:{number}: {folder} is listed twice')
                else:
                    order.append(folder)
    return order, problems


def read_budget(path):
    """The (from, to) pairs the budget allows, with their line numbers."""
    allowed, problems = {}, []
    if not os.path.exists(path):
        return allowed, problems
    with open(path) as fh:
        for number, line in enumerate(fh, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            parts = [p.strip() for p in line.split('->')]
            if len(parts) != 2 or not all(parts):
                problems.append(f'{path}:{number}: a debt reads "From -> To"')
            else:
                allowed[tuple(parts)] = number
    return allowed, problems


def folder_arrows(root, top):
    """{(from folder, to folder): {files}}, and the quoted includes that name no folder."""
    inc = re.compile(r'^\s*#\s*include\s*"' + re.escape(top) + r'/([^/"]+)/[^"]+"')
    moc = re.compile(r'Q_MOC_INCLUDE\("' + re.escape(top) + r'/([^/"]+)/[^"]+"\)')
    arrows, unnamed, folders = collections.defaultdict(set), [], set()
    base = os.path.join(root, top)
    for d, _, files in os.walk(base):
        for f in files:
            if not f.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, root)
            parts = rel.split('/')
            here = parts[1] if len(parts) > 2 else None
            if here:
                folders.add(here)
            with open(path, errors='replace') as fh:
                for number, line in enumerate(fh, 1):
                    m = inc.match(line) or moc.search(line)
                    if m:
                        if m.group(1) != here:
                            arrows[(here, m.group(1))].add(rel)
                        continue
                    q = QUOTED.match(line)
                    if q and '/' not in q.group(1) and not GENERATED.search(q.group(1)):
                        unnamed.append(f'{rel}:{number}: #include "{q.group(1)}" names no folder')
    return arrows, unnamed, folders


def check(root, top, trim):
    layers_path = os.path.join(root, top, 'LAYERS')
    budget_path = os.path.join(root, top, 'LAYERS-BUDGET')
    order, problems = read_layers(layers_path)
    allowed, budget_problems = read_budget(budget_path)
    problems += budget_problems
    arrows, unnamed, folders = folder_arrows(root, top)
    problems += unnamed
    rank = {folder: i for i, folder in enumerate(order)}
    for folder in sorted(folders - rank.keys()):
        problems.append(f'{top}/{folder} is in no layer of {layers_path}')
    for a, b in sorted(allowed):
        for folder in (a, b):
            if folder not in rank:
                problems.append(f'{budget_path}: {folder} is in no layer')

    def goes_up(a, b):
        # The program (a is None) sits above every folder.
        return a is not None and a in rank and b in rank and rank[b] > rank[a]

    up = {pair: files for pair, files in arrows.items() if goes_up(*pair)}
    for (a, b), files in sorted(up.items()):
        if (a, b) not in allowed:
            both = ' (the two include each other)' if (b, a) in arrows else ''
            problems.append(f'{top}/{a} includes {top}/{b}, a folder above it{both}: '
                            + ', '.join(sorted(files)))
    paid = sorted(pair for pair in allowed if pair not in up)
    if paid and trim:
        with open(budget_path) as fh:
            lines = fh.readlines()
        drop = {allowed[pair] for pair in paid}
        with open(budget_path, 'w') as fh:
            fh.writelines(line for number, line in enumerate(lines, 1) if number not in drop)
        print(f'{budget_path}: removed {len(paid)} paid debt(s)')
    elif paid:
        for a, b in paid:
            problems.append(f'{budget_path}:{allowed[(a, b)]}: "{a} -> {b}" no longer goes up: '
                            f'delete the line (or run with --trim)')
    mutual = {tuple(sorted(p)) for p in arrows if p[0] and (p[1], p[0]) in arrows}
    print(f'{top}: {len(folders)} folders, {len(arrows)} folder arrows, {len(up)} going up '
          f'({len(allowed)} in the budget), {len(mutual)} pairs that include each other')
    return problems


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    tops = TOPS
    if '--top' in sys.argv:
        tops = (sys.argv[sys.argv.index('--top') + 1],)
        args = [a for a in args if a not in tops]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
    problems = []
    for top in tops:
        if not os.path.isdir(os.path.join(root, top)):
            sys.exit(f'no folder {top} under {root}')
        problems += check(root, top, '--trim' in sys.argv)
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} problem(s): a folder includes only the folders below it '
              '(see the LAYERS files)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
