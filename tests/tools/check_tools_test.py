#!/usr/bin/env python3
"""The tool check reads a script's commands, and only its commands: a program called from a
pipe, a $(...) or a condition is found; here-documents, arrays, quoted text and arithmetic are
data. A program that deps.sh does not cover is named with its script and line."""
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
module_spec = importlib.util.spec_from_file_location("check_tools", os.path.join(HERE, "..", "..", "scripts", "check-tools.py"))
check_tools = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(check_tools)

SCRIPT = r'''#!/usr/bin/env bash
set -euo pipefail
packages=(g++ cmake
          not-a-program)
more+=(lintian zip)
work=$(mktemp -d)
xwd -root -silent | convert xwd:- "$work/screen.png"  # a comment naming wget
if ! xdpyinfo >/dev/null 2>&1; then echo "no display (see xrandr)"; fi
n=$(( 3 + (k < 2 ? 1 : 0) ))
for ((k = 0; k < n; k++)); do sleep 0.1; done
cat > "$work/x.lk" <<'LK'
wait 4500
shot title.png
LK
px=$(FOO=1 command identify "$work/screen.png")
helper() { true; }
helper && sudo apt-get update
peak=$(/usr/bin/time -f %M true)
'''


class CommandsOf(unittest.TestCase):
    def test_finds_the_programs_a_script_runs_and_nothing_else(self):
        found = {word for word, _ in check_tools.commands_of(SCRIPT)}
        for program in ["set", "mktemp", "xwd", "convert", "xdpyinfo", "echo", "sleep", "cat",
                        "identify", "apt-get", "true", "/usr/bin/time"]:
            self.assertIn(program, found)
        for data in ["g++", "cmake", "not-a-program", "lintian", "zip", "wget", "xrandr", "k",
                     "wait", "shot", "helper", "FOO=1", "3"]:
            self.assertNotIn(data, found)

    def test_gives_the_line_a_program_is_called_on(self):
        lines = dict(check_tools.commands_of(SCRIPT))
        self.assertEqual(lines["xwd"], 7)
        self.assertEqual(lines["identify"], 15)


if __name__ == "__main__":
    unittest.main()
