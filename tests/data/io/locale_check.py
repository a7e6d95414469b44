#!/usr/bin/python3
"""Outside readings for the locale tests.

codepoints IN OUT: IN holds UTF-8 texts separated by NUL bytes; OUT gets the sorted
distinct code points of all of them, one decimal number a line.
cells IN OUT: IN is an XML Spreadsheet 2003 workbook; OUT gets one line per row of its
first worksheet, each cell text of the row hex-encoded as UTF-8, separated by blanks.
"""
import sys
import xml.etree.ElementTree as ET

SS = "{urn:schemas-microsoft-com:office:spreadsheet}"


def codepoints(source, target):
    with open(source, "rb") as f:
        data = f.read()
    points = set()
    for text in data.split(b"\0"):
        points.update(ord(c) for c in text.decode("utf-8"))
    with open(target, "w") as f:
        for point in sorted(points):
            f.write("%d\n" % point)


def cells(source, target):
    root = ET.parse(source).getroot()
    sheet = root.find(SS + "Worksheet")
    lines = []
    for row in sheet.find(SS + "Table").findall(SS + "Row"):
        texts = []
        for cell in row.findall(SS + "Cell"):
            data = cell.find(SS + "Data")
            texts.append(((data.text or "") if data is not None else "").encode("utf-8").hex())
        lines.append(" ".join(texts))
    with open(target, "w") as f:
        f.write("\n".join(lines) + ("\n" if lines else ""))


if __name__ == "__main__":
    {"codepoints": codepoints, "cells": cells}[sys.argv[1]](sys.argv[2], sys.argv[3])
