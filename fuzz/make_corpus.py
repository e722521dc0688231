#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/: small inputs of our
own, made from the game's own strings and files and a few hand-made cases."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
OUT = os.path.join(HERE, "corpus")


def write(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def key_script():
    for i, s in enumerate([
        "", "y12{Enter}n2{Enter}3{Enter}5", "{pass -20}TTT{pass 3}mm{wait}xn",
        "{{}}{Esc}{Bksp}{Ctrl-D}{F1}{F10}{Up}{PgDn}{Del}", "{pass 7}{Entr}", "{pass x}",
        "{unterminated", "a\nb\r\n{Tab}{Home}{End}{Ins}", "{pass  12 }K;`7]890-=UIOP[N/,",
    ]):
        write("key_script", "seed%d" % i, s)


def picture():
    header = bytes([253, 0, 0xB8, 0, 0]) + struct.pack("<H", 16384)
    write("picture", "blank", header + bytes(16384))
    stripes = bytes((0xAA if (i // 80) % 2 else 0x0F) for i in range(16384))
    write("picture", "stripes", header + stripes)
    write("picture", "short", bytes([253, 0, 0xB8, 0, 0]) + struct.pack("<H", 16000) + bytes(16000))
    write("picture", "notmark", bytes([0]) + header[1:] + bytes(64))
    for name in ("PAGE1.HVN", "PAGE3.HVN"):
        path = os.path.join(ASSETS, name)
        if os.path.exists(path):
            write("picture", name.lower(), open(path, "rb").read())


def font():
    font_path = os.path.join(ASSETS, "ASCS11.GRP")
    if os.path.exists(font_path):
        write("font", "ascs11", bytes([95]) + open(font_path, "rb").read())
    write("font", "quoted", bytes([4]) + b'"a,b", c ,\n\n"unclosed\r\nlast,')
    write("font", "short", bytes([3]) + b"one\ntwo")


def draw():
    for i, s in enumerate([
        "BM10,10R5D5L5U5", "S8A1NE3NF3NG3NH3", "BM+5,-5C0R10C1M320,100", "A3S255U2000",
        "S1BM639,199R10", "M-5,5;BR;BL", "C2R5", "A4", "S0", "M10", "Q",
        "U\nD\nBM0,0\nM+32767,-32767",
    ]):
        write("draw", "seed%d" % i, s)


def music():
    for i, s in enumerate([
        "MnMbT255L8O2", "L8O2C.FFD.B..O3C.FFD.B..",
        "MsL15O3E....D.G.P10F.B......A.O4D.P10C.F......MnO2L8", "O0CO6BT32L64C#D-E+",
        "MLMSMFMBMN", "P64P1.", "B#", "C-", "L65", "T31", "O7", "X", "N5", "MZ",
        "C\nL16A\nO9",
    ]):
        write("music", "seed%d" % i, s)


def numbers():
    for i, (fmt, text) in enumerate([
        ("+##.#", " 12.5"), ("##.#", "17.26"), ("#", "5"), ("###", "-70000"),
        ("#.##", "1E+07"), ("+#", ".5e-8"), ("##", "abc"), ("#.#.#", "3"), ("", "  -0.25"),
        (".###", "1.5E-08"), ("+", "3.402823E+38"), ("####", "1e39"),
    ]):
        write("numbers", "seed%d" % i, bytes([len(fmt)]) + fmt.encode() + text.encode())


def input_line():
    write("input_line", "seed", b"\x01" + b"12.5\x00")
    write("input_line", "backspace", b"\x00" + b"ab\x03\x03\x03c\x00\x06x\x00")
    write("input_line", "long", b"\x01" + b"W" * 70 + b"\x03" * 20 + b"\x00")


def command_line():
    for i, args in enumerate([
        ["--headless", "--seed", "5", "--mode", "2", "--length", "3", "--difficulty", "4",
         "--no-instructions"],
        ["--type", "y12{Enter}", "--keys", "k", "--max-passes", "-20", "--trace", "t.jsonl"],
        ["--speed", "2.5", "--screenshot", "s.png", "--text-dump", "t.txt", "--wav", "w.wav",
         "--data", "assets"],
        ["--help"], ["-h"], ["--mode", "4"], ["--seed", "0x10"], ["extra"], ["--speed"],
        ["--keys", "missing"],
    ]):
        write("command_line", "seed%d" % i, "\0".join(args))


def game():
    # given-flags, then answers, then keys: 0xF0+ starts a held section, 0xEF {wait}.
    watch = bytes([0x1F, 0, 5, 1, 3, 4])
    write("game", "watch", watch + b"xy")
    write("game", "one_player", bytes([0x1E, 0, 0, 9]) + b"n" +
          bytes([0xF3, 1]) + b"TTTmm" + bytes([0xF5, 0]) + b"<<<p\x04" + bytes([0xEF]) + b"xn")
    write("game", "two_players", bytes([0x1F, 1, 0, 2, 1, 0]) +
          bytes([0xF2, 3]) + b"AD1Y;`K" + bytes([0xF4, 2]) + b"\x06\x03")
    write("game", "asked", bytes([0]) + b"y123\x00n2\x005\x009" + bytes([0xEF]) + b"xyn")


def recording():
    # Two of the recorded games as they are, and a few of the wrong form.
    recordings = os.path.join(HERE, "..", "tests", "recordings")
    for name in ("watch", "solo"):
        with open(os.path.join(recordings, name + ".keys"), "rb") as f:
            write("recording", name, f.read())
    write("recording", "back", "n2\n{poll 9 1}a\n{pass 8}b\n")
    write("recording", "unknown", "y1{Entr}")
    write("recording", "no_answers", "{clock 08:00:00}\n{skip 19}\n{poll 3 1}a\n")


def chart_trace():
    # A short match as the game writes it, two matches, and lines of the wrong form.
    options = ('{"event":"options","seed":25000,"playMode":1,"timeScale":1.94444442,'
               '"paceDelay":0,"clockAtSetup":-21}\n')

    def turn(clock, boat, x, y, leg):
        return ('{"raceClock":%d,"boat":%d,"posX":%s,"posY":%s,"heading":0.0202230159,'
                '"speed":1.75187469,"heelAngle":-0.362888545,"boomAngle":0.785398245,'
                '"sailTension":0.785398245,"sailPlan":1,"rudderAngle":-0.196349546,'
                '"legStatus":%d,"windDirection":-1.57079637,"windSpeed":15.5621567,'
                '"playMode":1}\n' % (clock, boat, x, y, leg))

    def leg(clock, boat, was, now):
        return ('{"event":"legStatus","raceClock":%d,"boat":%d,"from":%d,"to":%d}\n'
                % (clock, boat, was, now))

    end = ('{"event":"matchEnd","outcomeCode":12,"markTime":[[2,12,0,0,0,0,0],'
           '[1,9,0,0,0,0,0]]}\n')
    match = (options + turn(-2, 1, "356.752075", "375.982269", 0) + leg(-1, 1, 0, -1) +
             turn(-1, 1, 300, 298, -1) + turn(-1, 2, "null", 310, 0) + leg(0, 1, -1, 0) +
             leg(1, 2, 0, 1) + turn(1, 2, 322, 299, 1) + leg(2, 1, 0, 1) +
             turn(2, 1, 301, 298, 1) + leg(9, 2, 21, 2) + turn(9, 2, 340, 95, 2) + end)
    write("chart_trace", "match", match)
    write("chart_trace", "two_matches", match + "\r\n  \n" + match)
    write("chart_trace", "cut_short", options + turn(16777216, 1, 1, 1, 7) + leg(5, 2, 1, 11))
    write("chart_trace", "out_of_range",
          options.replace('"paceDelay":0', '"paceDelay":-2147483648') + turn(2147483647, 1, 0, 0, 0))
    write("chart_trace", "unknown", options + '{"event":"\\u001b]0;x\\u0007"}\n')
    write("chart_trace", "not_json", options + '{"raceClock":1e400,"boat":1} x\n\x1b[2J\x07\n')


def net_message():
    def framed(message):
        return struct.pack("<H", len(message)) + message

    def hello(seat, seconds, delay):
        return (bytes([1, 1, seat, 5]) + b"0.1.0" + struct.pack("<H", 1) + bytes(32) +
                struct.pack("<IB", seconds, delay))

    def keys(race_clock, keys_typed):
        return bytes([2]) + struct.pack("<iQB", race_clock, 0x1234, len(keys_typed)) + keys_typed

    def look(request, key):
        return bytes([3]) + struct.pack("<I", request) + (bytes([1]) + key if key else bytes(2))

    host = hello(1, 43200, 1)
    guest = hello(2, 0, 0)
    small = bytes([4, 1]) + bytes([4, 0]) + bytes([5, ord("Y")]) + bytes([6, 1, 0, 0, 0])
    write("net_message", "host_match", bytes([1]) + framed(host) + framed(look(1, b"y")) +
          framed(look(2, b"")) + framed(look(3, b"\r")) + framed(keys(-20, b"")) +
          framed(keys(-19, b"ADG1Y\x1b")) + framed(bytes([4, 1])) + framed(bytes([5, ord("N")])) +
          framed(bytes([11]) + struct.pack("<H", 400)) + framed(bytes([7, 1, 0, 0, 0, 0])))
    write("net_message", "guest_match", bytes([0]) + framed(guest) + framed(keys(3, b"K;`7]\b")) +
          framed(keys(4, b"k:~&}" * 40)) + framed(bytes([6, 9, 0, 0, 0])))
    write("net_message", "guest_small", bytes([0]) + framed(guest) +
          b"".join(framed(small[i:i + n]) for i, n in ((0, 2), (2, 2), (4, 2), (6, 5))))
    write("net_message", "other_yacht", bytes([0]) + framed(guest) + framed(keys(1, b"A")))
    write("net_message", "before_hello", bytes([1]) + framed(keys(1, b"")) + framed(host))
    # Through a server (the first byte's next bits: 1 a server's link, 2 a watcher's).
    meet = bytes([8, 14]) + b"ACDE-FGHJ-KMNP"
    met = bytes([9])
    write("net_message", "server_host", bytes([2]) + framed(meet) + framed(met) + framed(guest) +
          framed(keys(3, b"K;")))
    write("net_message", "server_guest", bytes([3]) + framed(met) + framed(host) +
          framed(look(1, b"y")))
    write("net_message", "watcher", bytes([5]) + framed(bytes([10, 1]) + host) +
          framed(bytes([10, 2]) + guest) + framed(bytes([10, 1]) + keys(-20, b"")))


if __name__ == "__main__":
    for make in (key_script, picture, font, draw, music, numbers, input_line, command_line, game,
                 recording, chart_trace, net_message):
        make()
    sys.exit(0)
