#!/usr/bin/env python3
"""Checks that every outside program the project's shell scripts (scripts/, bench/, tools/shots/)
call comes from a Debian package that scripts/deps.sh installs (or from one every Debian system
has).

A program someone installed by hand makes a green run on their machine and a red one on a new
machine; this finds it before the new machine does. Run after scripts/deps.sh; exits 1 naming
each program, the script that calls it and the package it comes from.
"""
import os
import re
import shutil
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Words that lead a command but are not the program it runs.
PREFIXES = {"exec", "command", "sudo", "$sudo", "time", "nohup", "env", "!", "then", "do",
            "else", "elif", "if", "while", "until"}
HEREDOC = re.compile(r"<<-?\s*['\"]?([A-Za-z_][A-Za-z0-9_]*)['\"]?")
ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=")
PROGRAM = re.compile(r"^((/usr)?/s?bin/)?[A-Za-z][A-Za-z0-9_.+-]*$")


def shell_words():
    out = subprocess.run(["bash", "-c", "compgen -b; compgen -k"], capture_output=True, text=True)
    return set(out.stdout.split())


def without_arithmetic(line):
    """The line with each ((...)) and $((...)) taken out, nested parentheses and all."""
    out, i = [], 0
    while i < len(line):
        if line.startswith("((", i):
            depth, i = 2, i + 2
            while i < len(line) and depth:
                depth += {"(": 1, ")": -1}.get(line[i], 0)
                i += 1
            if out and out[-1] == "$":
                out.pop()
            continue
        out.append(line[i])
        i += 1
    return "".join(out)


def commands_of(text):
    """The first word of each simple command in a shell script, with the line it stands on."""
    functions = set(re.findall(r"^\s*([A-Za-z_][A-Za-z0-9_-]*)\s*\(\)", text, re.M))
    lines = text.split("\n")
    found = []
    i = 0
    while i < len(lines):
        line = lines[i]
        number = i + 1
        i += 1
        m = HEREDOC.search(line)
        if m:  # the lines of a here-document are data, not commands
            end = m.group(1)
            while i < len(lines) and lines[i].strip() != end:
                i += 1
            i += 1
        if re.search(r"\w\+?=\([^)]*$", line):  # an array over several lines is data
            while i < len(lines) and ")" not in lines[i]:
                i += 1
            i += 1
            continue
        line = re.sub(r"(^|\s)#.*$", "", line)
        line = re.sub(r"\w+\+?=\([^)]*\)", "", line)  # an array on one line is data
        line = without_arithmetic(line)
        # Quoted text holds no command of its own, but for a $(...) inside double quotes.
        line = re.sub(r"'[^']*'", "''", line)
        line = re.sub(r'"[^"$]*"', '""', line)
        line = re.sub(r'"([^"]*)"', lambda m: " ".join(re.findall(r"\$\([^)]*\)", m.group(1))), line)
        for segment in re.split(r"\$\(|\(\(|[;&|(){}`]", line):
            words = segment.split()
            while words and (words[0] in PREFIXES or ASSIGNMENT.match(words[0])):
                words.pop(0)
            if words and PROGRAM.match(words[0]) and words[0] not in functions:
                found.append((words[0], number))
    return found


def package_of(path):
    # Debian 12 merges /bin into /usr/bin, but dpkg still knows many programs by their /bin name.
    for candidate in (os.path.realpath(path), path, "/bin/" + os.path.basename(path)):
        out = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if out.returncode == 0:
            return out.stdout.split(":")[0].split(",")[0].strip()
    return None


def field(package, name):
    out = subprocess.run(["dpkg-query", "-W", "-f=${" + name + "}", package], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else ""


def installed_by_deps():
    """The packages deps.sh names, with everything they pull in (as installed here)."""
    text = open(os.path.join(TOP, "scripts", "deps.sh")).read()
    named = set(re.findall(r"[a-z0-9][a-z0-9.+-]+", " ".join(re.findall(r"packages\+?=\(([^)]*)\)", text))))
    named |= set(re.findall(r"packages\+=\(([a-z0-9.+ -]+)\)", text))
    closure, todo = set(), list(named)
    while todo:
        p = todo.pop()
        if p in closure:
            continue
        closure.add(p)
        for alternative in re.split(r"[,|]", field(p, "Depends") + "," + field(p, "Pre-Depends")):
            dep = alternative.strip().split(" ")[0].split(":")[0]
            if dep:
                todo.append(dep)
    return named, closure


def main():
    builtins = shell_words()
    named, closure = installed_by_deps()
    scripts = []
    for folder in ("scripts", "bench", os.path.join("tools", "shots")):
        here = os.path.join(TOP, folder)
        if os.path.isdir(here):
            scripts += sorted(os.path.join(folder, f) for f in os.listdir(here) if f.endswith(".sh"))
    scripts.append(os.path.join(".ci", "run"))
    faults = []
    seen = {}
    for script in scripts:
        path = os.path.join(TOP, script)
        if not os.path.exists(path):
            continue
        for word, line in commands_of(open(path).read()):
            if word in builtins or word in seen:
                continue
            seen[word] = (script, line)
            where = f"{script}:{line}"
            program = shutil.which(word)
            package = package_of(program) if program else None
            if package is None and os.path.exists("/usr/bin/" + word):
                package = package_of("/usr/bin/" + word)
            if package is None:
                faults.append(f"{where} calls {word}, which no Debian package here provides"
                              + ("" if program else " (it is not installed)"))
                continue
            if field(package, "Essential") == "yes" or field(package, "Priority") == "required":
                continue
            if package not in closure:
                faults.append(f"{where} calls {word}, from the package {package}, which scripts/deps.sh does not install")
    for fault in faults:
        print("check-tools: " + fault)
    print(f"check-tools: {len(seen)} programs looked at, {len(faults)} missing from scripts/deps.sh")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
