"""scripts/check-includes.py on small trees laid out as the source tree is."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-includes.py')


def run(files, *arguments):
    """Writes files ({path: text}) into a fresh tree and checks it."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, '--root', root, *arguments],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stdout


def include(*headers):
    return ''.join('#include "%s"\n' % header for header in headers)


ENGINE_PAIRS = {
    'engine/scene/Node.h': include('engine/actions/Action.h', 'engine/events/EventDispatcher.h'),
    'engine/actions/Action.h': include('engine/scene/Node.h'),
    'engine/events/EventDispatcher.h': include('engine/scene/Node.h'),
}


class CheckIncludes(unittest.TestCase):
    def test_circles_fail_and_name_every_step(self):
        cases = [
            ('two folders including each other',
             {'game/a/A.h': include('game/b/B.h'), 'game/b/B.h': '', 'game/b/B.cpp': include('game/a/A.h')},
             ['include circle between game/a, game/b:',
              'game/a -> game/b', 'game/a/A.h:1: #include "game/b/B.h"',
              'game/b -> game/a', 'game/b/B.cpp:1: #include "game/a/A.h"']),
            ('three folders round',
             {'game/a/A.h': include('game/b/B.h'), 'game/b/B.h': include('game/c/C.h'),
              'game/c/C.h': '#include <vector>\n' + include('game/a/A.h')},
             ['include circle between game/a, game/b, game/c:', 'game/c/C.h:2: #include "game/a/A.h"']),
            ('an include relative to the file',
             {'game/a/A.h': include('../b/B.h'), 'game/b/B.h': include('game/a/A.h')},
             ['game/a/A.h:1: #include "../b/B.h"']),
            ('a header through the game folder on the include path',
             {'game/a/A.cpp': include('b/B.h'), 'game/a/A.h': '', 'game/b/B.h': include('game/a/A.h')},
             ['game/a/A.cpp:1: #include "b/B.h"']),
            ('the program and the host',
             {'main/main.cpp': include('host/Host.h'), 'host/Host.h': include('main/Wiring.h'),
              'main/Wiring.h': ''},
             ['include circle between host, main:']),
            ('actions and events, beyond the engine pair',
             dict(ENGINE_PAIRS, **{'engine/actions/Action.cpp': include('engine/events/EventDispatcher.h')}),
             ['engine/actions -> engine/events']),
            ('the engine pair in a wider circle',
             dict(ENGINE_PAIRS, **{'engine/base/Ref.h': include('engine/actions/Action.h'),
                                   'engine/scene/Node.cpp': include('engine/base/Ref.h')}),
             ['engine/base -> engine/actions', 'engine/scene -> engine/base']),
        ]
        for name, files, lines in cases:
            with self.subTest(name):
                code, output = run(files)
                self.assertEqual(code, 1, output)
                for line in lines:
                    self.assertIn(line, output)

    def test_a_ladder_passes(self):
        cases = [
            ('one way down', {'game/a/A.h': include('game/b/B.h', 'game/b/Missing.h'), 'game/b/B.h': ''}),
            ('a folder including itself', {'game/a/A.cpp': include('A.h', 'game/a/A.h'), 'game/a/A.h': ''}),
            ('the engine pair', ENGINE_PAIRS),
            ('a header of the same name in two folders',
             {'game/a/Names.h': include('game/b/Names.h'), 'game/b/Names.h': include('Other.h'),
              'game/b/Other.h': ''}),
        ]
        for name, files in cases:
            with self.subTest(name):
                code, output = run(files)
                self.assertEqual(code, 0, output)
                self.assertIn('no include circles', output)

    def test_every_include_line_on_request(self):
        files = {'game/a/A.h': include('game/b/B.h', 'game/b/C.h'), 'game/b/B.h': include('game/a/A.h'),
                 'game/b/C.h': ''}
        self.assertIn('(and 1 more)', run(files)[1])
        code, output = run(files, '--all')
        self.assertEqual(code, 1)
        self.assertIn('game/a/A.h:2: #include "game/b/C.h"', output)
        self.assertNotIn('more)', output)

    def test_the_graph_for_graphviz(self):
        code, output = run({'game/a/A.h': include('game/b/B.h'), 'game/b/B.h': ''}, '--dot')
        self.assertEqual(code, 0)
        self.assertIn('"game/a" -> "game/b";', output)
        self.assertNotIn('"game/b" -> "game/a";', output)


if __name__ == '__main__':
    unittest.main()
