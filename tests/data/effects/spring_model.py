#!/usr/bin/env python3
"""Point masses on damped springs, stepped in numpy float32: the model the spring step is held to.

    spring_model.py SCENARIO.json OUT.txt

Each frame every awake body, in the scenario's order, takes one step of dt. A step goes through
the body's springs in the order they were joined: for each, n is the unit vector from the body
towards the spring's other end, u the body's speed along n, and the body's acceleration along n
is k / mass * (length - rest) - b * u; the body moves by u * dt along n and its velocity gains
acceleration * dt along n (a spring pulls on the component of the motion along itself only).
A body with forces then moves by its whole velocity times dt and gains force / mass * dt.
One-shot forces are spent by the step; a body whose speed squared ends below 1e-6 sleeps until
woken. Every other body's position is read as it is at that moment: bodies stepped earlier in
the frame have already moved. A spring's rest length is the distance between its ends when it
is joined; a missing end is the spring's own position.

Positions live in a parent's space: absolute = parent position + R(turn) (scale * local), R
turning counter-clockwise by "turn" radians. A parent is a named frame or another body, whose
own frame is unturned and unscaled under its parent. A body's update steps it and then every
body on it (a panel's update runs those on it), so a body also updated in its own right steps
twice in the frame.
Events run at a frame, before the step of the body with the given index (0: the frame's start):
"move" (a body's local position), "nudge" (a body's local position moved by "by"), "wake", "k" (a spring's stiffness), "point" (a fixed end's
position), "parent" (a parent's position, scale and turn), "force" (a constant force added, which
wakes the body), "add" (a body, stepped last from then on), "join" (a spring, its rest length
measured then), "end" (a spring's end "a" or "b" moved "to" another body or point: the body it
left no longer feels it, the one it reached does), "delete" (a body gone with its panel: springs
on it end at their own position) and "still" (a body's physics gone: its panel stays where it is,
still an end of its springs, and no longer steps).

OUT.txt gets one line per frame: every body's absolute x and y, in order, deleted ones left out.
"""
import json
import sys

import numpy as np

f = np.float32


def vec(values):
    return np.array([f(values[0]), f(values[1])], dtype=np.float32)


def main():
    scenario = json.load(open(sys.argv[1]))
    dt = f(scenario["dt"])
    def frame_of(p):
        return {"at": vec(p["at"]), "scale": vec(p.get("scale", [1, 1])), "turn": float(p.get("turn", 0))}

    parents = {name: frame_of(p) for name, p in scenario.get("parents", {}).items()}
    points = {name: vec(at) for name, at in scenario.get("points", {}).items()}
    bodies = []
    by_name = {}

    def add_body(spec):
        body = {"name": spec["name"], "parent": spec.get("parent"), "local": vec(spec["local"]),
                "velocity": vec(spec.get("velocity", [0, 0])), "mass": f(spec.get("mass", 1)),
                "once": [vec(x) for x in spec.get("forces", [])],
                "constant": [vec(x) for x in spec.get("constant", [])], "awake": True, "springs": [],
                "steps": True}
        bodies.append(body)
        by_name[body["name"]] = body

    for spec in scenario["bodies"]:
        add_body(spec)

    def linear(name):
        # The origin and the linear map of a parent frame; a body's frame is its parent's, moved.
        if name in by_name:
            body = by_name[name]
            _, turn, scale = linear(body["parent"])
            return absolute(body), turn, scale
        parent = parents.get(name)
        if parent is None:
            return vec([0, 0]), 0.0, vec([1, 1])
        return parent["at"], parent["turn"], parent["scale"]

    def turned(v, turn):
        c = f(np.cos(turn))
        s = f(np.sin(turn))
        return vec([v[0] * c - v[1] * s, v[0] * s + v[1] * c])

    def absolute(body):
        at, turn, scale = linear(body["parent"])
        return (at + turned((scale * body["local"]).astype(np.float32), turn)).astype(np.float32)

    def set_absolute(body, at):
        origin, turn, scale = linear(body["parent"])
        body["local"] = (turned((at - origin).astype(np.float32), -turn) / scale).astype(np.float32)

    def end_position(end, spring):
        if end is None:
            return spring["at"]
        if end in by_name:
            return absolute(by_name[end])
        return points[end]

    springs = {}

    def join(spec):
        spring = {"a": spec.get("a"), "b": spec.get("b"), "at": vec(spec.get("at", [0, 0])),
                  "k": f(spec["k"]), "damping": f(spec["damping"])}
        d = end_position(spring["b"], spring) - end_position(spring["a"], spring)
        spring["rest"] = f(np.sqrt(f(d[0] * d[0] + d[1] * d[1])))
        springs[spec["name"]] = spring
        for end in (spring["a"], spring["b"]):
            if end in by_name:
                by_name[end]["springs"].append(spring)

    for spec in scenario["springs"]:
        join(spec)
    # What happens between the joins and the first frame: the stretch.
    for spec in scenario.get("start", []):
        by_name[spec["body"]]["local"] = vec(spec["local"])

    def run(event):
        op = event["op"]
        if op == "move":
            by_name[event["body"]]["local"] = vec(event["local"])
        elif op == "nudge":
            body = by_name[event["body"]]
            body["local"] = (body["local"] + vec(event["by"])).astype(np.float32)
        elif op == "wake":
            by_name[event["body"]]["awake"] = True
        elif op == "k":
            springs[event["spring"]]["k"] = f(event["value"])
        elif op == "point":
            points[event["name"]] = vec(event["at"])
        elif op == "parent":
            parents[event["name"]] = frame_of(event)
        elif op == "force":
            body = by_name[event["body"]]
            body["constant"].append(vec(event["force"]))
            body["awake"] = True
        elif op == "add":
            add_body(event["spec"])
        elif op == "join":
            join(event["spec"])
        elif op == "end":
            spring = springs[event["spring"]]
            left = spring[event["end"]]
            if left in by_name:
                by_name[left]["springs"].remove(spring)
            spring[event["end"]] = event["to"]
            if event["to"] in by_name:
                by_name[event["to"]]["springs"].append(spring)
        elif op == "delete":
            body = by_name.pop(event["body"])
            bodies.remove(body)
            for spring in springs.values():
                for end in ("a", "b"):
                    if spring[end] == body["name"]:
                        spring[end] = None
        elif op == "still":
            by_name[event["body"]]["steps"] = False
        else:
            raise ValueError(op)

    def step(body):
        if not body["awake"] or not body["steps"]:
            return
        m = body["mass"]
        v = body["velocity"].copy()
        start = absolute(body)
        p = start.copy()
        for spring in body["springs"]:
            mine_is_a = spring["a"] == body["name"]
            here = p
            there = end_position(spring["b"] if mine_is_a else spring["a"], spring)
            n = (there - here).astype(np.float32)
            length = f(np.sqrt(f(n[0] * n[0] + n[1] * n[1])))
            if length != 0:
                n = (n * f(f(1) / length)).astype(np.float32)
            u = f(v[0] * n[0] + v[1] * n[1])
            acceleration = f(spring["k"] / m * (length - spring["rest"]) - spring["damping"] * u)
            p = (p + u * dt * n).astype(np.float32)
            v = (v + acceleration * dt * n).astype(np.float32)
        forces = body["once"] + body["constant"]
        if forces:
            total = vec([0, 0])
            for force in forces:
                total = (total + force).astype(np.float32)
            p = (p + dt * v).astype(np.float32)
            v = (v + dt / m * total).astype(np.float32)
        body["once"] = []
        if p[0] != start[0] or p[1] != start[1]:
            set_absolute(body, p)
        if f(v[0] * v[0] + v[1] * v[1]) < f(1e-6):
            body["awake"] = False
        body["velocity"] = v

    def update(body):
        # Updating a panel updates the panels on it, their bodies stepping then too.
        step(body)
        for child in list(bodies):
            if child["parent"] == body["name"] and child["name"] in by_name:
                update(child)

    events = scenario.get("events", [])
    lines = []
    for frame in range(scenario["frames"]):
        index = 0
        while True:
            for event in events:
                if event["frame"] == frame and event.get("before", 0) == index:
                    run(event)
            if index >= len(bodies):
                break
            update(bodies[index])
            index += 1
        lines.append(" ".join(repr(float(x)) for body in bodies for x in absolute(body)))
    open(sys.argv[2], "w").write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
