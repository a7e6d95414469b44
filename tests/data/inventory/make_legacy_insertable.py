#!/usr/bin/env python3
# Writes legacy_insertable.kyvemap with ElementTree: a scene whose item box names the items it
# takes under the older numbered fields "Insertable Item 1" to "Insertable Item 8".
import sys
import xml.etree.ElementTree as E

GUID = "2718281828:4590:4523:53:60:28:74:71:236:90:"


def obj(parent, name, classname, number, props=()):
    element = E.SubElement(parent, "OBJECT", NAME=name, CLASSNAME=classname, GUID=GUID + str(number))
    if props:
        schema = E.SubElement(element, "SCHEMA")
        for key, value in props:
            E.SubElement(schema, "PROPERTY", NAME=key).text = value
    return element


root = E.Element("HIERARCHY")
scene = obj(root, "legacy", "CHierarchyRoot", 1)
obj(scene, "Key", "CItem", 2, [("Item name", "ITEM_KEY")])
obj(scene, "Gem", "CItem", 3, [("Item name", "ITEM_GEM")])
obj(scene, "Ring", "CItem", 4, [("Item name", "ITEM_RING")])
obj(scene, "Socket", "CItemBox", 5,
    [("Insertable Item 1", GUID + "3"), ("Insertable Item 2", GUID + "2"), ("Insertable Item 8", GUID + "4")])
E.ElementTree(root).write(sys.argv[1] if len(sys.argv) > 1 else "legacy_insertable.kyvemap",
                          encoding="utf-8", xml_declaration=True)
