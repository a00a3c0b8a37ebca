#!/usr/bin/env python3
"""The layer check on small trees of its own: what it lets through and what it refuses."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# Three libraries, each linking the one below: low <- mid <- top.
BASE = {
    "src/low/CMakeLists.txt": "add_library(low low.cpp)\n",
    "src/low/low.hpp": "#pragma once\n",
    "src/low/low.cpp": '#include "low/low.hpp"\n',
    "src/mid/CMakeLists.txt": "# the middle\nadd_library(mid mid.cpp)\ntarget_link_libraries(mid PUBLIC low fmt::fmt)\n",
    "src/mid/mid.hpp": '#pragma once\n#include "low/low.hpp"\n',
    "src/mid/mid.cpp": '#include "mid/mid.hpp"\n#include <vector>\n#include "beside.hpp"\n',
    "src/mid/beside.hpp": "#pragma once\n",
    "src/top/CMakeLists.txt": textwrap.dedent("""\
        file(GLOB top_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
        add_library(top ${top_sources})
        target_link_libraries(top
          PUBLIC mid  # what the header shows
          PRIVATE low)
        """),
    "src/top/top.cpp": '#include "mid/mid.hpp"\n#include "low/low.hpp"\n',
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckLayers(unittest.TestCase):
    def assertFails(self, files, *expected):
        code, out = run(files)
        self.assertEqual(code, 1, out)
        for text in expected:
            self.assertIn(text, out)

    def test_a_tree_whose_includes_follow_the_links_passes(self):
        code, out = run(BASE)
        self.assertEqual(code, 0, out)
        self.assertIn("no loop", out)

    def test_an_include_its_library_does_not_link_is_refused_with_file_line_and_missing_link(self):
        cases = [
            # an upward include: the low library reaches the middle one
            ("up from a source", {"src/low/low.cpp": '#include "low/low.hpp"\n\n#include "mid/mid.hpp"\n'},
             'src/low/low.cpp:3: #include "mid/mid.hpp" is a header of library mid, which low does not link '
             "(its links: src/low/CMakeLists.txt:1)"),
            # a header counts as its library's file
            ("up from a header", {"src/low/low.hpp": '#pragma once\n#include "top/top.hpp"\n', "src/top/top.hpp": ""},
             'src/low/low.hpp:2: #include "top/top.hpp" is a header of library top, which low does not link'),
            # reaching low through mid's public link is not enough: the link is direct or none
            ("through a public link", {"src/top/CMakeLists.txt": "add_library(top top.cpp)\ntarget_link_libraries(top PUBLIC mid)\n"},
             'src/top/top.cpp:2: #include "low/low.hpp" is a header of library low, which top does not link '
             "(its links: src/top/CMakeLists.txt:2)"),
            # a path from the file's own folder climbs as well as one from src/
            ("up by a relative path", {"src/low/low.cpp": '#include "../mid/mid.hpp"\n'},
             'src/low/low.cpp:1: #include "mid/mid.hpp" is a header of library mid, which low does not link'),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                files = dict(BASE)
                files.update(change)
                self.assertFails(files, expected)

    def test_links_in_a_loop_are_refused_naming_each_link(self):
        files = dict(BASE)
        files["src/low/CMakeLists.txt"] = "add_library(low low.cpp)\ntarget_link_libraries(low PRIVATE top)\n"
        self.assertFails(files, "the libraries link in a loop: low -> top -> low",
                         "low links top at src/low/CMakeLists.txt:2", "top links low at src/top/CMakeLists.txt:3")

    def test_folders_in_a_loop_are_refused_though_their_libraries_are_not(self):
        # low/ holds two libraries; mid sits between them, so the folders loop: low/ -> mid/ -> low/.
        files = dict(BASE)
        files["src/low/CMakeLists.txt"] = textwrap.dedent("""\
            add_library(low low.cpp)
            add_library(low_upper upper.cpp)
            target_link_libraries(low_upper PRIVATE mid)
            """)
        files["src/low/upper.cpp"] = '#include "mid/mid.hpp"\n'
        self.assertFails(files, "the folders link in a loop: low/ -> mid/ -> low/",
                         "low_upper links mid at src/low/CMakeLists.txt:3")

    def test_a_list_of_folders_bottom_up_names_each_after_those_it_links(self):
        cases = [
            ("the layers", "CMakeLists.txt", "set(FACEMATCH_CORE_LAYERS low top mid)\n",
             "CMakeLists.txt:1: the list goes bottom up, but names mid/ after top/, whose top links mid "
             "(src/top/CMakeLists.txt:3)"),
            ("the folders added", "src/CMakeLists.txt", "# bottom up\nfacematch_add_folders(mid\n  low top)\n",
             "src/CMakeLists.txt:2: the list goes bottom up, but names low/ after mid/, whose mid links low "
             "(src/mid/CMakeLists.txt:3)"),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                files = dict(BASE)
                files[path] = text
                self.assertFails(files, expected)
        files = dict(BASE)
        files["CMakeLists.txt"] = "set(FACEMATCH_CORE_LAYERS low mid top)\n"
        files["src/CMakeLists.txt"] = "facematch_add_folders(${FACEMATCH_CORE_LAYERS})\nfacematch_add_folders(low mid other top)\n"
        code, out = run(files)
        self.assertEqual(code, 0, out)

    def test_which_library_owns_a_file(self):
        # low/ holds two libraries: a header goes with its source, or else with the folder's namesake.
        two = "add_library(low low.cpp)\nadd_library(low_codec codec.cpp)\n"
        cases = [
            ("a header beside its source", {"src/low/codec.hpp": "", "src/low/codec.cpp": '#include "low/codec.hpp"\n'},
             "src/mid/mid.cpp", '#include "low/codec.hpp"\n', 'is a header of library low_codec, which mid does not link'),
            ("a header listed in a target", {"src/low/codec.cpp": "", "src/low/plain.hpp": "",
                                             "src/low/CMakeLists.txt": two + "target_sources(low_codec PRIVATE plain.hpp)\n"},
             "src/mid/mid.cpp", '#include "low/plain.hpp"\n', 'is a header of library low_codec, which mid does not link'),
            ("any other header goes with the namesake", {"src/low/codec.cpp": '#include "low/plain.hpp"\n', "src/low/plain.hpp": ""},
             "src/low/codec.cpp", '#include "low/plain.hpp"\n', 'is a header of library low, which low_codec does not link'),
        ]
        for name, extra, where, include, expected in cases:
            with self.subTest(name):
                files = dict(BASE)
                files["src/low/CMakeLists.txt"] = two
                files.update(extra)
                files[where] = include
                self.assertFails(files, expected)

    def test_an_interface_library_s_header_may_be_included_by_the_library_implementing_it(self):
        files = dict(BASE)
        files["src/port/port.hpp"] = '#pragma once\n#include "low/low.hpp"\n'
        files["src/port/real/CMakeLists.txt"] = textwrap.dedent("""\
            add_library(port_real real.cpp)
            target_link_libraries(port_real PUBLIC low)
            add_library(port INTERFACE ../port.hpp)
            target_link_libraries(port INTERFACE port_real low)
            """)
        files["src/port/real/real.cpp"] = '#include "port/port.hpp"\n'
        files["src/top/top.cpp"] = '#include "port/port.hpp"\n'
        files["src/top/CMakeLists.txt"] = "add_library(top top.cpp)\ntarget_link_libraries(top PRIVATE port)\n"
        code, out = run(files)
        self.assertEqual(code, 0, out)
        # Anyone else still needs the link.
        files["src/mid/mid.cpp"] = '#include "port/port.hpp"\n'
        self.assertFails(files, 'src/mid/mid.cpp:1: #include "port/port.hpp" is a header of library port, which mid does not link')

    def test_a_link_in_a_generator_expression_counts_whatever_its_condition(self):
        files = dict(BASE)
        files["src/top/CMakeLists.txt"] = "add_library(top top.cpp)\ntarget_link_libraries(top PRIVATE $<$<BOOL:OFF>:mid> $<BUILD_INTERFACE:low>)\n"
        code, out = run(files)
        self.assertEqual(code, 0, out)
        files["src/low/CMakeLists.txt"] = "add_library(low low.cpp)\ntarget_link_libraries(low PRIVATE $<$<BOOL:ON>:top>)\n"
        self.assertFails(files, "the libraries link in a loop: low -> top -> low")

    def test_what_it_cannot_read_it_says_so(self):
        cases = [
            ("a file of no library", {"src/loose/loose.hpp": "#pragma once\n"},
             "src/loose/loose.hpp: no library owns this file"),
            ("a link through a variable", {"src/mid/CMakeLists.txt": "add_library(mid mid.cpp)\ntarget_link_libraries(mid PUBLIC ${LOW})\n"},
             "src/mid/CMakeLists.txt:2: cannot read the link ${LOW} of mid"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                files = dict(BASE)
                files.update(change)
                self.assertFails(files, expected)


if __name__ == "__main__":
    unittest.main()
