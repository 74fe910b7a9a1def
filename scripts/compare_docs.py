#!/usr/bin/env python3
"""Compares the sentences of an earlier README with today's documents.

The earlier README is read from git (`git show <rev>:README.md`); today's documents are README.md,
docs/manual/*.md and docs/developing.md. Both are cut into sentences, with whitespace, markdown emphasis,
links, list markers and headings' marks normalised away, and the script prints

  - every earlier sentence that no document holds any more ("lost"), and
  - every earlier sentence the documents hold more often than the earlier README did ("repeated"),
    with the places that hold it.

A sentence edited lightly (a cross-reference made a link: "see above" become "see [Year-end](…)") counts as found
when a sentence of the documents is at least 85 % like it; `--edits` lists those pairs.

It always exits 0: it is a reading aid for reorganising the documents, not a gate.

    python3 scripts/compare_docs.py                 # against the README of f8262618
    python3 scripts/compare_docs.py --rev <commit>
"""

import argparse
import collections
import difflib
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# A sentence ends at . ! or ? (a closing quote, parenthesis or emphasis may follow) before a space and a
# capital, a digit, a quote, a parenthesis or code.
SENTENCE_END = re.compile(r'(?<=[.!?])(?:["”’)*`]*)\s+(?=[A-Z0-9"“‘(`*\[])')
LINK = re.compile(r'\[([^\]]*)\]\([^)]*\)')
LIST_MARK = re.compile(r'^(?:[-*+]|\d+\.)\s+')


def normalise(text):
    text = LINK.sub(r'\1', text)
    text = text.replace('**', '').replace('__', '')
    text = re.sub(r'(?<![\w*])\*(?=\S)([^*]+?)(?<=\S)\*(?![\w*])', r'\1', text)
    text = re.sub(r'\s+', ' ', text).strip()
    return text


def blocks(text):
    """Paragraphs, list items, table rows and code lines, each as one string; headings left out."""
    out = []
    para = []

    def flush():
        if para:
            out.append(('text', ' '.join(para)))
            para.clear()

    for line in text.split('\n'):
        if not line.strip():
            flush()
            continue
        if line.startswith('    ') and not para:
            out.append(('code', line.strip()))
            continue
        stripped = line.strip()
        if stripped.startswith('#'):
            flush()
            continue
        if stripped.startswith('|'):
            flush()
            if not re.fullmatch(r'\|?[\s:|-]+\|?', stripped):
                out.append(('row', stripped))
            continue
        if LIST_MARK.match(stripped) and not line.startswith('  '):
            flush()
            para.append(LIST_MARK.sub('', stripped))
            continue
        para.append(stripped)
    flush()
    return out


def sentences(text):
    result = []
    for kind, block in blocks(text):
        if kind == 'text':
            parts = SENTENCE_END.split(block)
        else:
            parts = [block]
        for p in parts:
            n = normalise(p)
            if n and re.search(r'\w', n):
                result.append(n)
    return result


def closest(sentence, candidates, cutoff=0.85):
    """The (sentence, path) of candidates most like sentence, if one is at least cutoff alike."""
    best, best_ratio = None, cutoff
    for cand, path in candidates:
        m = difflib.SequenceMatcher(None, sentence, cand, autojunk=False)
        if m.real_quick_ratio() < best_ratio or m.quick_ratio() < best_ratio:
            continue
        r = m.ratio()
        if r >= best_ratio:
            best, best_ratio = (cand, path), r
    return best


def read(path):
    with open(os.path.join(ROOT, path), encoding='utf-8') as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--rev', default='f8262618', help='the commit whose README.md is the earlier text')
    ap.add_argument('--edits', action='store_true', help='also list the sentences found only as light edits')
    args = ap.parse_args()

    old_text = subprocess.run(['git', '-C', ROOT, 'show', f'{args.rev}:README.md'], capture_output=True,
                              text=True, check=True).stdout
    new_paths = ['README.md'] + sorted(os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, 'docs/manual/*.md'))) \
        + ['docs/developing.md']
    new_paths = [p for p in new_paths if os.path.exists(os.path.join(ROOT, p))]

    old = sentences(old_text)
    old_count = collections.Counter(old)
    places = collections.defaultdict(list)  # sentence -> [path, ...]
    joined = {}
    for p in new_paths:
        text = read(p)
        for s in sentences(text):
            places[s].append(p)
        joined[p] = normalise(' '.join(b for _, b in blocks(text)))

    lost, repeated, edited = [], [], []
    everything = [(s, p) for s, ps in places.items() for p in ps]
    seen = set()
    for s in old:
        if s in seen:
            continue
        seen.add(s)
        found = places.get(s, [])
        if not found:
            # The sentence may have been cut otherwise (a list item joined to its paragraph, say).
            found = [p for p, t in joined.items() if s in t]
        if not found:
            match = closest(s, everything)
            if match:
                edited.append((s, match))
                continue
        if len(found) < old_count[s]:
            lost.append(s)
        elif len(found) > old_count[s]:
            repeated.append((s, found))

    for s in lost:
        print(f'lost: {s}')
    for s, found in repeated:
        print(f'repeated ({", ".join(found)}): {s}')
    if args.edits:
        for s, (n, p) in edited:
            print(f'edited ({p}):\n  was: {s}\n  now: {n}')
    sys.stdout.flush()
    return 0


if __name__ == '__main__':
    try:
        sys.exit(main())
    except BrokenPipeError:  # output piped into head and the like
        sys.exit(0)
