#!/usr/bin/env python3
"""The layers check's own rules (scripts/check-layers.py), on small made-up trees.

Usage: python3 tests/scripts/check-layers-test.py <path of check-layers.py>
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

LAYERS = 'low: Base Text\nmid: Page\ntop: Model\n'


def make_tree(root, files, budget=''):
    for path, text in {'Qiro/LAYERS': LAYERS, 'Qiro/LAYERS-BUDGET': budget, **files}.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as fh:
            fh.write(text)


def run(root, *extra):
    done = subprocess.run([sys.executable, SCRIPT, root, '--top', 'Qiro', *extra],
                          capture_output=True, text=True)
    return done.returncode, done.stdout


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        # (what, files, budget, passes, a line the output must hold)
        cases = [
            ('includes going down pass',
             {'Qiro/Page/Page.cpp': '#include "Qiro/Base/Id.h"\n#include "Qiro/Page/Page.h"\n',
              'Qiro/Model/App.h': '#include "Qiro/Page/Page.h"\n  #  include "Qiro/Text/Words.h"\n',
              'Qiro/main.cpp': '#include "Qiro/Model/App.h"\n'},
             '', True, '0 going up'),
            ('an include going up fails and names its file',
             {'Qiro/Page/Page.cpp': '#include "Qiro/Model/App.h"\n'},
             '', False, 'Qiro/Page includes Qiro/Model, a folder above it: Qiro/Page/Page.cpp'),
            ('one folder to the right on its own line is above',
             {'Qiro/Base/Id.cpp': '#include "Qiro/Text/Words.h"\n'},
             '', False, 'Qiro/Base includes Qiro/Text'),
            ('a pair that includes each other is named so',
             {'Qiro/Page/Page.cpp': '#include "Qiro/Model/App.h"\n',
              'Qiro/Model/App.cpp': '#include "Qiro/Page/Page.h"\n'},
             '', False, 'a folder above it (the two include each other)'),
            ('a moc include going up counts',
             {'Qiro/Base/Id.h': '    Q_MOC_INCLUDE("Qiro/Page/Page.h")\n'},
             '', False, 'Qiro/Base includes Qiro/Page'),
            ('an upward include in the budget passes',
             {'Qiro/Page/Page.cpp': '#include "Qiro/Model/App.h"\n'},
             '# a debt\nPage -> Model\n', True, '1 going up (1 in the budget)'),
            ('a paid debt must leave the budget',
             {'Qiro/Page/Page.cpp': '#include "Qiro/Base/Id.h"\n'},
             'Page -> Model\n', False, '"Page -> Model" no longer goes up'),
            ('a folder in no layer fails',
             {'Qiro/Extra/Extra.cpp': '#include "Qiro/Base/Id.h"\n'},
             '', False, 'Qiro/Extra is in no layer'),
            ('an include without its folder fails',
             {'Qiro/Page/Page.cpp': '#include "Id.h"\n'},
             '', False, 'Qiro/Page/Page.cpp:1: #include "Id.h" names no folder'),
            ('what moc makes needs no folder',
             {'Qiro/Page/Page.cpp': '#include "Page.moc"\n#include "moc_Page.cpp"\n'},
             '', True, '0 going up'),
            ('a commented-out include does not count',
             {'Qiro/Page/Page.cpp': '// #include "Qiro/Model/App.h"\n'},
             '', True, '0 going up'),
        ]
        for what, files, budget, passes, line in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                make_tree(root, files, budget)
                status, out = run(root)
                self.assertEqual(status == 0, passes, out)
                self.assertIn(line, out)

    def test_trim_deletes_only_paid_debts(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {'Qiro/Page/Page.cpp': '#include "Qiro/Model/App.h"\n'},
                      '# debts\nBase -> Model\nPage -> Model\n')
            status, out = run(root, '--trim')
            self.assertEqual(status, 0, out)
            with open(os.path.join(root, 'Qiro/LAYERS-BUDGET')) as fh:
                self.assertEqual(fh.read(), '# debts\nPage -> Model\n')
            self.assertEqual(run(root)[0], 0)

    def test_a_folder_listed_twice_fails(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {'Qiro/LAYERS': LAYERS + 'again: Page\n'})
            status, out = run(root)
            self.assertNotEqual(status, 0)
            self.assertIn('Page is listed twice', out)


if __name__ == '__main__':
    SCRIPT = sys.argv.pop(1)
    unittest.main()
