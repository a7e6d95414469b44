# Reads lines of hex-encoded "pattern text replacement" and writes, per line, what Python's re
# makes of them: fullmatch, search, sub and the findall list, each text hex-encoded ('-' for empty).
# The replacement uses the engine's "$1" / "$$" syntax; it is turned into Python's here.
import re
import sys


def unhex(field):
    return "" if field == "-" else bytes.fromhex(field).decode("utf-8")


def tohex(text):
    return text.encode("utf-8").hex() or "-"


def python_replacement(replacement):
    out = []
    i = 0
    while i < len(replacement):
        c = replacement[i]
        if c == "$" and i + 1 < len(replacement) and replacement[i + 1] == "$":
            out.append("$")
            i += 2
        elif c == "$" and i + 1 < len(replacement) and replacement[i + 1].isdigit():
            j = i + 1
            while j < len(replacement) and replacement[j].isdigit():
                j += 1
            out.append("\\g<" + replacement[i + 1:j] + ">")
            i = j
        elif c == "\\":
            out.append("\\\\")
            i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as results:
    for line in cases:
        pattern, text, replacement = (unhex(f) for f in line.split())
        compiled = re.compile(pattern)
        found = compiled.findall(text)
        if compiled.groups:
            # findall gives groups when there are any; the engine lists whole matches.
            found = [m.group(0) for m in compiled.finditer(text)]
        fields = [
            "1" if compiled.fullmatch(text) else "0",
            "1" if compiled.search(text) else "0",
            tohex(compiled.sub(python_replacement(replacement), text)),
            str(len(found)),
        ] + [tohex(m) for m in found]
        results.write(" ".join(fields) + "\n")
