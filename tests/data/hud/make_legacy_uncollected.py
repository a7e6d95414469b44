#!/usr/bin/env python3
# Writes legacy_uncollected.kyvemap with ElementTree: a scene whose new-object panel holds two
# uncollected items, one under today's field name and one under an older numbered name.
import sys
import xml.etree.ElementTree as E

GUID = "2718281828:4590:4523:53:60:28:74:71:199:1:"


def obj(parent, name, classname, number, props=()):
    element = E.SubElement(parent, "OBJECT", NAME=name, CLASSNAME=classname, GUID=GUID + str(number))
    if props:
        schema = E.SubElement(element, "SCHEMA")
        for key, value in props:
            E.SubElement(schema, "PROPERTY", NAME=key).text = value
    return element


root = E.Element("HIERARCHY")
scene = obj(root, "legacy", "CHierarchyRoot", 1)
obj(scene, "Letter", "CItem", 2, [("Item name", "ITEM_LETTER")])
obj(scene, "Ring", "CItem", 3, [("Item name", "ITEM_RING")])
obj(scene, "Item panel", "CNewObjectPanel", 4,
    [("Uncollected", GUID + "2"), ("Uncollected3", GUID + "3")])
E.ElementTree(root).write(sys.argv[1] if len(sys.argv) > 1 else "legacy_uncollected.kyvemap",
                          encoding="utf-8", xml_declaration=True)
