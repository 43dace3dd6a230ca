#!/usr/bin/env python3
"""Fails when the source folders include each other in a circle.

Every .h and .cpp below the scanned trees belongs to a folder: engine/<sub>
and game/<sub> each count on their own, anything else by its directory
(host, main, autoplay, readthrough, contentcheck, tests/support). A quoted
#include of a header in another folder is an edge between the two folders.
A circle is a strongly connected component of that graph: each is printed
with, for each step from one of its folders to another, the first include
line that makes it (--all: every one), and the script exits 1. It exits 0, with one line, when there is none.

One pair of circles is the engine's own and allowed: nodes run actions and
take events, and actions and events act on nodes (engine/scene with
engine/actions, and engine/scene with engine/events). Any other edge among
those three folders closes a circle through them and is reported.

    scripts/check-includes.py            check the source tree
    scripts/check-includes.py --dot      print the folder graph (Graphviz)
    scripts/check-includes.py --root DIR check another tree laid out alike
"""
import argparse
import collections
import os
import re
import sys

SCANNED = ['engine', 'game', 'host', 'main', 'autoplay', 'readthrough', 'contentcheck', 'tests/support']
# The directories the build puts on the include path, below the root.
INCLUDE_ROOTS = ['', 'game', 'tests']
SPLIT_BY_SUBFOLDER = ('engine', 'game')
ALLOWED_PAIRS = [('engine/scene', 'engine/actions'), ('engine/scene', 'engine/events')]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(rel):
    parts = rel.split('/')
    if parts[0] in SPLIT_BY_SUBFOLDER and len(parts) > 2:
        return parts[0] + '/' + parts[1]
    return os.path.dirname(rel)


def sources(root):
    for top in SCANNED:
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(('.h', '.cpp')):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, '/')


def resolve(root, rel, included):
    """The included file relative to root, as the compiler finds it; None for
    a header outside the tree (generated, or a library's)."""
    for base in [os.path.dirname(rel)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, included)).replace(os.sep, '/')
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def include_edges(root):
    """folder -> folder -> ['file:line: #include "header"', ...]"""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for rel in sources(root):
        here = folder_of(rel)
        with open(os.path.join(root, rel), encoding='utf-8') as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, rel, match.group(1))
                if target is None:
                    continue
                there = folder_of(target)
                if there != here:
                    edges[here][there].append('%s:%d: #include "%s"' % (rel, number, match.group(1)))
    return edges


def allowed(a, b):
    return (a, b) in ALLOWED_PAIRS or (b, a) in ALLOWED_PAIRS


def group_of(folder):
    """The allowed pairs' folders count as one for the search."""
    for a, b in ALLOWED_PAIRS:
        if folder in (a, b):
            return ALLOWED_PAIRS[0][0]
    return folder


def strongly_connected(nodes, successors):
    """Tarjan's components, iteratively (no recursion limit to meet)."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    for start in nodes:
        if start in index:
            continue
        work = [(start, iter(successors.get(start, ())))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = len(index)
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(successors.get(child, ()))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.add(member)
                    if member == node:
                        break
                components.append(component)
    return components


def circles(edges):
    """Each circle as (its folders, the include edges among them)."""
    grouped = collections.defaultdict(set)
    folders = set(edges)
    for a in edges:
        folders.update(edges[a])
        for b in edges[a]:
            if group_of(a) != group_of(b):
                grouped[group_of(a)].add(group_of(b))
    found = []
    for component in strongly_connected(sorted({group_of(f) for f in folders}), grouped):
        members = sorted(f for f in folders if group_of(f) in component)
        steps = [(a, b) for a in members for b in sorted(edges.get(a, {}))
                 if b in members and not (len(component) == 1 and allowed(a, b))]
        if len(component) > 1 or steps:
            found.append((members, steps))
    return sorted(found), len(folders)


def print_dot(edges):
    print('digraph includes {\n  rankdir=BT;')
    for a in sorted(edges):
        for b in sorted(edges[a]):
            print('  "%s" -> "%s";' % (a, b))
    print('}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help='the tree to check (default: this source tree)')
    parser.add_argument('--dot', action='store_true', help='print the folder graph instead')
    parser.add_argument('--all', action='store_true', help='print every include line of a circle')
    arguments = parser.parse_args()
    edges = include_edges(arguments.root)
    if arguments.dot:
        print_dot(edges)
        return 0
    found, folder_count = circles(edges)
    for members, steps in found:
        print('include circle between ' + ', '.join(members) + ':')
        for a, b in steps:
            print('  %s -> %s' % (a, b))
            lines = edges[a][b]
            for line in lines if arguments.all else lines[:1]:
                print('    ' + line)
            if len(lines) > 1 and not arguments.all:
                print('    (and %d more)' % (len(lines) - 1))
    if found:
        print('%d include circle%s: a folder may include only the folders below it'
              % (len(found), '' if len(found) == 1 else 's'))
        return 1
    print('no include circles between %d folders' % folder_count)
    return 0


if __name__ == '__main__':
    sys.exit(main())
