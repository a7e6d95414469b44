#!/usr/bin/env python3
# Writes legacy_tutorial.kyvemap with ElementTree: a scene with a tutorial step naming its
# targets under the old numbered fields (Target3 before Target1) and a gesture step naming its
# one gesture under the old single field.
import sys
import xml.etree.ElementTree as E

GUID = "2718281828:4590:4523:53:60:28:74:71:224:9:"


def obj(parent, name, classname, number, props=()):
    element = E.SubElement(parent, "OBJECT", NAME=name, CLASSNAME=classname, GUID=GUID + str(number))
    if props:
        schema = E.SubElement(element, "SCHEMA")
        for key, value in props:
            E.SubElement(schema, "PROPERTY", NAME=key).text = value
    return element


root = E.Element("HIERARCHY")
scene = obj(root, "legacy", "CHierarchyRoot", 1)
obj(scene, "Lever", "CWidget", 2)
obj(scene, "Valve", "CWidget", 3)
obj(scene, "Old step", "CTutorialObject", 4,
    [("Target3", GUID + "3"), ("Target1", GUID + "2")])
obj(scene, "Old gesture step", "CGestureTutorialObject", 5, [("Gesturename", "3")])
E.ElementTree(root).write(sys.argv[1] if len(sys.argv) > 1 else "legacy_tutorial.kyvemap",
                          encoding="utf-8", xml_declaration=True)
