#!/usr/bin/env python3
"""scripts/check_guids.py reads the game folder it is given and refuses one with no project."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_guids.py")
G = "2718281828:4590:4523:53:60:28:74:72:18:"


def run(*args):
    done = subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def write(path, objects):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("<HIERARCHY>\n")
        for name, guid in objects:
            f.write('<OBJECT NAME="%s" CLASSNAME="CHierarchyObject" GUID="%s"></OBJECT>\n' % (name, guid))
        f.write("</HIERARCHY>\n")


class CheckGuidsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.game = os.path.join(self.dir.name, "mygame")
        write(os.path.join(self.game, "Game", "project.kyveproject"), [("Project", G + "0:1")])
        write(os.path.join(self.game, "Game", "scenes", "room.kyvemap"), [("Room", G + "1:1"), ("Door", G + "1:2")])

    def tearDown(self):
        self.dir.cleanup()

    def test_a_makers_copy_is_read_from_its_own_folder(self):
        for folder in (self.game, os.path.join(self.game, "Game")):
            status, out = run(folder)
            self.assertEqual(status, 0, out)
            self.assertIn("3 objects, each with a GUID of its own", out)

    def test_clashes_in_the_copy_are_found_with_their_files_and_lines(self):
        cases = [
            ("the same GUID twice", G + "1:1", "defined 2 times: Game/scenes/room.kyvemap:2, Game/scenes/shed.kyvemap:2"),
            ("a part too wide for its byte", G + "1:258", "has parts wider than the engine reads (part 11)"),
            # The engine writes the first number signed: the same object as the maker's unsigned one.
            ("the writer's form of a first number", "-1576685468:4590:4523:53:60:28:74:72:18:1:1",
             "defined 2 times: Game/scenes/room.kyvemap:2, Game/scenes/shed.kyvemap:2"),
            ("a first number past 32 bits", "4294967296:4590:4523:53:60:28:74:72:18:1:1",
             "has parts wider than the engine reads (part 1)"),
        ]
        for name, guid, expected in cases:
            with self.subTest(name):
                shed = os.path.join(self.game, "Game", "scenes", "shed.kyvemap")
                write(shed, [("Shed", guid)])
                status, out = run(self.game)
                self.assertEqual(status, 1, out)
                self.assertIn(expected, out)
                os.remove(shed)

    def test_first_numbers_above_two_to_the_31_are_guids_of_their_own(self):
        shed = os.path.join(self.game, "Game", "scenes", "shed.kyvemap")
        write(shed, [("Shed", "2718281829:4590:4523:53:60:28:74:72:18:1:1")])
        status, out = run(self.game)
        self.assertEqual(status, 0, out)
        self.assertIn("4 objects, each with a GUID of its own", out)

    def test_a_folder_with_no_game_is_refused(self):
        empty = os.path.join(self.dir.name, "empty")
        os.makedirs(os.path.join(empty, "Game", "scenes"))
        write(os.path.join(empty, "Game", "scenes", "room.kyvemap"), [("Room", G + "1:1")])
        cases = [
            ("a folder that does not exist", os.path.join(self.dir.name, "missing"), "no folder"),
            ("a folder with scenes but no project", empty, "no project file (.kyveproject)"),
            ("the source tree instead of the game", os.path.join(os.path.dirname(SCRIPT), ".."), "no project file"),
        ]
        for name, folder, expected in cases:
            with self.subTest(name):
                status, out = run(folder)
                self.assertEqual(status, 2, out)
                self.assertIn("there is no game here", out)
                self.assertIn(expected, out)
                self.assertNotIn("each with a GUID of its own", out)


if __name__ == "__main__":
    unittest.main()
