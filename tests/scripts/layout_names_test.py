"""The names table beside the layouts (tools/layouts/names.json): every
button of every layout has a name a person would say, and a button without
one is found."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'layouts'))

import build_layouts  # noqa: E402


def load_names():
    import json
    with open(build_layouts.NAMES, encoding='utf-8') as table:
        return json.load(table)


class LayoutNames(unittest.TestCase):
    def test_every_button_of_the_layouts_is_named(self):
        self.assertEqual(build_layouts.unnamed_buttons(load_names(), list(build_layouts.layouts())), [])

    def test_a_button_without_a_name_is_found(self):
        names = load_names()
        del names['buttons']['PlayScene']['btn_hint']
        names['namedByTheScreen'].pop('DialogLayer')
        self.assertEqual(build_layouts.unnamed_buttons(names, list(build_layouts.layouts())),
                         [('DialogLayer', 'btn_left'), ('DialogLayer', 'btn_right'), ('PlayScene', 'btn_hint')])


if __name__ == '__main__':
    unittest.main()
