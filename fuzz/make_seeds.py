#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: real frames of the tool and the sensor, in the
input format of each target. Run it again after changing a format; the files are committed."""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent / "corpus"


def crc(data):
    value = 0xFFFF
    for byte in data:
        value ^= byte
        for _ in range(8):
            value = (value >> 1) ^ 0xA001 if value & 1 else value >> 1
    return bytes([value & 0xFF, value >> 8])


def frame(hex_text):
    body = bytes.fromhex(hex_text)
    return body + crc(body)


def write(target, name, data):
    folder = HERE / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# --- codec: texts as the user types them or the tool composes them
CODEC = {
    "version-request": b"01 03 00 FF 00 01",
    "packed-request": b"010300FF0001",
    "lone-digits": b"1 3 0 FF 0 1",
    "probe": b"00 03 00 11 00 01 D5 DE",
    "lowercase": b"01 03 0a",
    "full-width-address": "０１".encode(),
    "commas": b"1,3,,0",
    "odd-tokens": b"A BC DEF",
    "tab": b"01\t03",
    "dollar-hex": b"$FF",
    "smallest-int": b"-2147483648",
    "hex-prefix": b"0x7FFFFFFF",
    "threshold": b" -5",
    "beyond-16-bits": b"70000",
    "nul": b"01\x0003",
    "floor-block": b"01100020006" + b"4C8" + b"FFF6" * 100,
}

# --- dispatcher: code index, flags (bit 0 scan, bits 1-3 address, bits 4-7 baud index),
# table byte (bit 6 generates a table), then chunks: length byte and the bytes.
CODES = ["", "11", "12", "13", "14", "15", "18", "19", "20", "21", "22", "23", "24",
         "25", "26", "27", "28", "29", "30", "00", "ZZ", "1", "123", "FFFFFFFFF", "-1", "0x"]

STATUS = frame("01 03 38 00 01 00 FE 00 03 00 00 00 01 01 01" + " 00" * 18 +
               " FF FB 00 07 04 D2 00 96 02 03 00 01 FF F6 00 05 00 62 00 00 00 70 00 55 00 01")


def dispatcher(code, chunks, flags=0, table=0):
    data = bytes([CODES.index(code), flags, table])
    for chunk in chunks:
        if len(chunk) >= 0xFF:
            data += bytes([0xFF, len(chunk) >> 8, len(chunk) & 0xFF]) + chunk
        else:
            data += bytes([len(chunk)]) + chunk
    return data


DISPATCHER = {
    "version": dispatcher("28", [frame("01 03 02 01 02")]),
    "status": dispatcher("15", [STATUS]),
    "status-split": dispatcher("15", [STATUS[:30], STATUS[30:]]),
    "detection-mode": dispatcher("12", [frame("01 03 02 00 01")]),
    "display-mode": dispatcher("14", [frame("01 03 02 00 02")]),
    "thresholds": dispatcher("30", [frame("01 03 04 FF FB 00 05")]),
    "enables": dispatcher("27", [frame("01 03 06 00 00 00 02 00 01")]),
    "total": dispatcher("19", [frame("01 03 02 00 03")]),
    "count": dispatcher("23", [frame("01 03 02 00 03")], table=3),
    "display-floors": dispatcher("24", [frame("01 03 06 FF FF 00 01 00 02")], table=3),
    "heights": dispatcher("25", [frame("01 03 06 00 00 00 1E 00 1E")], table=3),
    "write-acks": dispatcher("11", [frame("01 06 00 02 00 01")]),
    "download": dispatcher("20", [frame("01 06 00 00 00 03"), frame("01 10 00 20 00 03"),
                                  frame("01 10 00 90 00 03")], table=0x40),
    "thresholds-ack": dispatcher("29", [frame("01 10 00 0A 00 02")]),
    "probe-found": dispatcher("", [frame("00 03 02 00 03")], flags=0x31),
    "address-reply": dispatcher("28", [frame("00 03 02 00 05"), frame("05 03 02 01 02")]),
    "exception": dispatcher("28", [bytes.fromhex("01 83 02 C0 F1")]),
    "noise": dispatcher("15", [bytes(range(256)) * 8]),
}

# --- simulator: records of a control byte (bit 0 silence after, bit 1 device failure,
# bit 2 moves the line), a length byte and the bytes from the master.


def records(*items):
    data = b""
    for control, chunk in items:
        data += bytes([control, len(chunk)]) + chunk
    return data


SIMULATOR = {
    "version-read": records((1, frame("01 03 00 FF 00 01"))),
    "status-read": records((1, frame("01 03 00 03 00 1C"))),
    "address-query": records((1, frame("00 03 00 10 00 01"))),
    "probe": records((1, frame("00 03 00 11 00 01"))),
    "set-address": records((5, frame("01 06 00 10 00 05")), (1, frame("05 03 00 FF 00 01"))),
    "set-baud": records((1, frame("01 06 00 11 00 04"))),
    "total": records((1, frame("01 06 00 00 00 03"))),
    "floors": records((1, frame("01 10 00 20 00 03 06 FF FF 00 01 00 02"))),
    "heights": records((1, frame("01 10 00 90 00 03 06 00 00 00 1E 00 1E"))),
    "thresholds": records((1, frame("01 10 00 0A 00 02 04 FF FB 00 05"))),
    "enables": records((3, frame("01 10 03 03 00 03 06 00 01 00 00 00 01"))),
    "split-request": records((0, frame("01 03 00 FF 00 01")[:3]), (1, frame("01 03 00 FF 00 01")[3:])),
    "noise-then-request": records((1, b"\x55\xAA\x01" + frame("01 03 00 07 00 01"))),
    "bad-crc": records((1, bytes.fromhex("01 03 00 FF 00 01 00 00"))),
}

# --- floor_file: floor table files as people make them, good and bad
HEADER = b"physical_floor,display_floor,height_dm\n"


def floors(rows, end=b"\n"):
    return HEADER + b"".join(b"%d,%d,%d" % row + end for row in rows)


SMALL = [(0, -1, 0), (1, 1, 30), (2, 2, 30)]
FLOOR_FILE = {
    "small": floors(SMALL),
    "crlf-bom": b"\xEF\xBB\xBF" + floors(SMALL, b"\r\n").replace(b"\n", b"\r\n", 1),
    "hundred": floors([(i, i - 10 if i < 10 else i - 9, 33 if i else 0) for i in range(100)]),
    "too-many": floors([(i, i + 1, 30) for i in range(101)]),
    "register-limits": floors([(0, -32768, 0), (1, 32767, 65535)]),
    "out-of-range": floors([(0, -32769, 0), (1, 1, 70000)]),
    "trailing-blank-lines": floors(SMALL) + b"\n \r\n\t\n",
    "blanks-signs-zeros": HEADER + b" 0 , -1 ,\t0\n+1,+01,030\n002,2, 30 \n",
    "metres": HEADER + b"0,1,0\n1,2,2.8\n",
    "cut-off": floors(SMALL)[:-3],
    "notepad": floors(SMALL, b"\r\n").replace(b"\n", b"\r\n", 1)[:-2],
    "blank-between": HEADER + b"0,1,0\n\n2,3,30\n",
    "skipped-floor": HEADER + b"0,1,0\n2,3,30\n",
    "semicolons": HEADER + b"0;1;0\n",
    "utf16": "physical_floor,display_floor,height_dm\r\n0,1,0\r\n".encode("utf-16"),
    "gbk": HEADER + "0,1,0 一楼\n".encode("gbk"),
    "header-only": HEADER,
    "empty": b"",
}

# --- sensor_client: operation (0 version, 1 status, 2 parameters, 3 address query, 4 floors,
# 5 an address change to the next address, 6 a threshold change), address index (0 is address
# 01), then replies: a length byte and the bytes, 0xFF for a reply that never comes.
OPERATIONS = ["version", "status", "parameters", "query", "floors", "set-address", "threshold"]


def sensor_client(operation, replies, address=0):
    data = bytes([OPERATIONS.index(operation), address])
    for reply in replies:
        data += bytes([0xFF]) if reply is None else bytes([len(reply)]) + reply
    return data


SENSOR_CLIENT = {
    "version": sensor_client("version", [frame("01 03 02 01 02")]),
    "version-at-07": sensor_client("version", [frame("07 03 02 01 02")], address=6),
    "status": sensor_client("status", [STATUS]),
    "parameters": sensor_client("parameters", [
        frame("01 03 02 00 01"), frame("01 03 02 00 01"), frame("01 03 04 00 1E FF F6"),
        frame("01 03 06 00 01 00 00 00 01")]),
    "query": sensor_client("query", [frame("00 03 02 00 05")]),
    "floors": sensor_client("floors", [
        frame("01 03 02 00 03"), frame("01 03 06 FF FF 00 01 00 02"),
        frame("01 03 06 00 00 00 1E 00 1E")]),
    "no-floors": sensor_client("floors", [frame("01 03 02 01 00")]),
    "threshold": sensor_client("threshold", [
        frame("01 03 02 00 00"), frame("01 03 02 00 01"), frame("01 03 04 00 0F 00 05"),
        frame("01 03 06 00 01 00 01 00 01"), frame("01 10 00 0A 00 02")]),
    "threshold-other-quantity": sensor_client("threshold", [
        frame("01 03 02 00 00"), frame("01 03 02 00 01"), frame("01 03 04 00 0F 00 05"),
        frame("01 03 06 00 01 00 01 00 01"), frame("01 10 00 0A 00 01")]),
    "set-address": sensor_client("set-address", [frame("01 06 00 10 00 02")]),
    "set-address-other-value": sensor_client("set-address", [frame("01 06 00 10 00 03")]),
    "too-many-floors": sensor_client("floors", [frame("01 03 02 00 78")]),
    "byte-count": sensor_client("version", [frame("01 03 04 01 02")]),
    "noise-before": sensor_client("version", [b"\x7f" + frame("01 03 02 01 02")]),
    "more-after": sensor_client("version", [frame("01 03 02 01 02") + b"\x00\x00"]),
    "exception": sensor_client("version", [frame("01 83 04")]),
    "bad-crc": sensor_client("version", [frame("01 03 02 01 02")[:-1] + b"\x00"]),
    "other-address": sensor_client("version", [frame("02 03 02 01 02")]),
    "silent": sensor_client("status", [None]),
    "cut-short": sensor_client("floors", [frame("01 03 02 00 03"), frame("01 03 06 FF FF")]),
}

# --- config_file: `veltrano-cli monitor --config` files as a service's maintainer writes them
FULL_MONITOR = b"""# The sensors of the machine room's line, published to the building's broker.
port = ttyUSB0
baud = 9600
timeout = 1
address = 01-08
interval = 1
broker = mqtts://broker.example:8883
client-id = veltrano-gw17-ttyUSB0
topic-prefix = building/7/lifts
keep-alive = 30
ca-file = /etc/veltrano/broker-ca.pem
cert-file = /etc/veltrano/client.pem
key-file = /etc/veltrano/client.key
user = gateway-17
password-file = /run/credentials/veltrano-monitor@ttyUSB0.service/mqtt-password
buffer = 86400
verbose = no
"""

CONFIG_FILE = {
    "full-monitor": FULL_MONITOR,
    "comments-crlf": b"# Shaft B\r\n\r\n   # broker = mqtt://old-broker\r\nport = /dev/ttyS1\r\n"
                     b"\t address\t=\t01,02,05 \r\n \r\nbroker = mqtt://10.0.0.7\r\n",
    "fault-misspelt-key": b"port = ttyUSB0\naddress = 01\n\n# the password\n"
                          b"pasword-file = /etc/veltrano/mqtt-password\n",
    "ipv6-ranges": b"port = ttyUSB1\naddress = 01-03, 07 ,0A-0C,F7\nbroker = mqtt://[::1]:1884/\n"
                   b"interval = 0.5\ntopic-prefix = veltrano/gw\n",
    "fault-twice-no-value": b"port = a\nuser =\nport = b\n",
    "control-character": b"port = ttyUSB0\nuser = gate\x1b[1mway\n",
}

for name, data in CONFIG_FILE.items():
    write("config_file", name, data)
for name, data in FLOOR_FILE.items():
    write("floor_file", name, data)
for name, data in SENSOR_CLIENT.items():
    write("sensor_client", name, data)
for name, data in CODEC.items():
    write("codec", name, data)
for name, data in DISPATCHER.items():
    write("dispatcher", name, data)
for name, data in SIMULATOR.items():
    write("simulator", name, data)
