#!/usr/bin/env python3
"""Saves as any tool reads them: base64, gzip and json from Python's standard library.

save_format.py write FILE        writes the fixture save that the unit tests load
save_format.py read UNIT_TESTS   has the game write a save, and reads it back here
"""
import base64, gzip, json, os, subprocess, sys, tempfile

TAG = "&VERSION=0.1&"


def pack(record):
    text = TAG + json.dumps(record, ensure_ascii=False, separators=(",", ":"))
    return base64.b64encode(gzip.compress(text.encode("utf-8"))).decode("ascii")


def unpack(text):
    return json.loads(gzip.decompress(base64.b64decode(text)).decode("utf-8").replace(TAG, ""))


def vector(x, y, z):
    return {"X": x, "Y": y, "Z": z}


def write(path):
    turn = {"X": 0, "Y": 0, "Z": 0, "W": 1}
    contents = {
        "CharacterSaveDatas": [],
        "ObjectSaveDatas": [
            {"FactoryId": "crate", "TransformData": {"Position": vector(2, 1, 0), "Rotation": turn, "Scale": vector(1, 1, 1)}},
            {"FactoryId": "crate", "TransformData": {"Position": vector(-3, 2.5, 0), "Rotation": turn, "Scale": vector(1, 1, 1)}},
        ],
        "WeaponSaveDatas": None,
    }
    camera = {"Zoom": 20, "targetTransform": {"Position": vector(1, 3, 0), "Rotation": turn, "Scale": vector(1, 1, 1)}}
    record = {
        "SavableData": [
            {"Key": "SandboxRepositorySaver", "Data": json.dumps(contents)},
            {"Key": "CameraController", "Data": json.dumps(camera)},
        ],
        "PreviewImage": None,
        "Name": "From Python",
        "TimeStamp": "01/02/30",
    }
    with open(path, "w", encoding="ascii") as file:
        file.write(pack(record))


def read(unit_tests):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "ours.save")
        subprocess.run([unit_tests, "--gtest_filter=SaveFormat.WritesWhatOthersRead"], check=True,
                       env={**os.environ, "TUMBLEYARD_SAVE_OUT": path}, stdout=subprocess.DEVNULL)
        with open(path, encoding="ascii") as file:
            save = unpack(file.read())
    records = {record["Key"]: json.loads(record["Data"]) for record in save["SavableData"]}
    assert save["Name"] == "Ours \u81ea\u52a8", save["Name"]
    assert [o["FactoryId"] for o in records["SandboxRepositorySaver"]["ObjectSaveDatas"]] == ["crate", "barrel"]
    assert records["SandboxRepositorySaver"]["ObjectSaveDatas"][1]["TransformData"]["Position"]["Y"] == 2.5
    assert records["CameraController"]["Zoom"] == 14
    assert list(save) == ["SavableData", "PreviewImage", "Name", "TimeStamp"]


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
