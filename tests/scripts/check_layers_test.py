#!/usr/bin/env python3
"""scripts/check-layers on small trees: sound includes pass, upward and across ones fail by name."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = """engine/math:
engine/core: engine/math
engine/render: engine/core
engine/physics: engine/core
platform/*: engine/*
game/level: engine/*
game: game/level
app: game platform/*
"""


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        (root / 'cmake').mkdir()
        (root / 'cmake' / 'libraries.txt').write_text(table)
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        p = subprocess.run([sys.executable, str(ROOT / 'scripts' / 'check-layers'), '--root', d],
                           capture_output=True, text=True)
        return p.returncode, p.stderr


class CheckLayers(unittest.TestCase):
    def test_includes_downward_and_within_pass(self):
        code, err = run({
            'engine/math/V.hpp': '#pragma once\n',
            'engine/core/W.hpp': '#include "engine/math/V.hpp"\n#include <vector>\n',
            'engine/render/C.cpp': '#include "engine/render/C.hpp"\n#include "engine/math/V.hpp"\n',
            'platform/ads/A.cpp': '#include "engine/physics/P.hpp"\n',
            'app/M.cpp': '#include "platform/ads/A.hpp"\n',
            'game/Statics.cpp': '#include "game/level/Player.hpp"\n',
            'tests/engine/core/T.cpp': '#include "tests/engine/math/Near.hpp"\n#include "tests/support/Dir.hpp"\n',
        })
        self.assertEqual((code, err), (0, ''))

    def test_bad_includes_fail_naming_both_folders(self):
        cases = [
            ('engine/core/W.cpp', '#include "engine/render/Camera.hpp"\n',
             'engine/core includes engine/render (engine/render/Camera.hpp): an include upward'),
            ('engine/physics/P.cpp', '\n#include "engine/render/Camera.hpp"\n',
             'engine/physics/P.cpp:2: engine/physics includes engine/render'),
            ('engine/render/R.hpp', '#include "app/Run.hpp"\n', 'engine/render includes app'),
            ('platform/ads/A.cpp', '#include "platform/painting/G.hpp"\n', 'platform/ads includes platform/painting'),
            ('tests/engine/core/T.cpp', '#include "engine/render/Camera.hpp"\n', 'tests/engine/core includes engine/render'),
            ('tests/engine/core/U.cpp', '#include "tests/engine/render/DrawScene.hpp"\n', 'a test header it may not see'),
            ('engine/Stray.cpp', '', 'engine/Stray.cpp: in no library folder'),
            ('game/unlisted/X.cpp', '', 'game/unlisted/X.cpp: in no library folder'),
            ('game/level/L.cpp', '#include "game/Statics.hpp"\n', 'game/level includes game (game/Statics.hpp)'),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                code, err = run({path: text, 'platform/painting/G.hpp': ''})
                self.assertEqual(code, 1)
                self.assertIn(message, err)

    def test_the_trees_table_keeps_drawing_and_physics_off_content_and_ui(self):
        # The rooms that compute stand alone: only the catalog above them describes them to content.
        table = (ROOT / 'cmake' / 'libraries.txt').read_text()
        for room in ('engine/render', 'engine/physics'):
            for above in ('engine/content/SceneLoader.hpp', 'engine/ui/Canvas.hpp'):
                with self.subTest(room=room, include=above):
                    code, err = run({f'{room}/X.cpp': f'#include "{above}"\n'}, table)
                    self.assertEqual(code, 1)
                    self.assertIn(f'{room} includes {above.rsplit("/", 1)[0]} ({above})', err)
        code, err = run({'engine/catalog/C.cpp': '#include "engine/content/SceneLoader.hpp"\n'
                                                 '#include "engine/render/Camera.hpp"\n'
                                                 '#include "engine/physics/Rigidbody.hpp"\n'
                                                 '#include "engine/ui/Canvas.hpp"\n'}, table)
        self.assertEqual((code, err), (0, ''))


if __name__ == '__main__':
    unittest.main()
