#!/usr/bin/env python3
"""The session server and the display side of a handed-over remote session,
made of the standard library (and, for an encrypted session, the openssl
command through the transport tests' Python peer).

usage: session_peer.py WORK PROGRAM RUN-FOLDER plain|encrypted

It accepts its own display connection, starts PROGRAM (the peer
application of session_peer_test.cpp) with that connection inherited and
"QV_SOCK:" last, plays the status connection and the display side, and checks
every record, status record and trace line it is given against the bytes it
expects. It prints each mismatch and, at the end, "N passed, M failed"; exit
status 0 when nothing failed.
"""
import os
import socket
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "remote"))
import python_peer as crypto  # noqa: E402

PASSED = []
FAILED = []


def check(condition, what):
    (PASSED if condition else FAILED).append(what)
    if not condition:
        print("mismatch: " + what, flush=True)


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError("connection closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


def filetime(ns):
    return struct.pack("<Q", ns // 100 + 116444736000000000)


def padded_body(payload):
    """A trimmed FI or FE body read as its 1,129 bytes."""
    return payload[2:] + bytes(1131 - len(payload))


class Display:
    """The display side's data connection: plain frames, or frames encrypted
    with the session key and one sequence number for both directions."""

    def __init__(self, conn, work):
        self.conn = conn
        self.work = work
        # What the application side counts as received: the transport's
        # length of each record (frame length, 8 more than the record) less
        # the type, for every record QV32 takes but a keep-alive.
        self.counted = 0
        self.counting = True
        self.key = None
        self.sequence = 0

    def receive(self):
        """(frame length, record length, payload) of the next frame."""
        if self.key is None:
            f, length = struct.unpack(">ii", read_exact(self.conn, 8))
            return f, length, read_exact(self.conn, f - 8)
        (count,) = struct.unpack("<I", read_exact(self.conn, 4))
        body = read_exact(self.conn, count)
        (seq,) = struct.unpack("<I", body[-4:])
        check(seq == self.sequence, "frame sequence %d, expected %d" % (seq, self.sequence))
        plain = crypto.rc2(self.key, crypto.frame_iv(self.iv_base, seq), body[:-4], decrypt=True)
        self.sequence += 1
        f, length = struct.unpack(">ii", plain[:8])
        check(len(plain) == f + 4, "plaintext of %d bytes for frame %d" % (len(plain), f))
        return f, length, plain[8:f]

    def record(self, kind):
        f, length, payload = self.receive()
        check(payload[:2] == kind, "record %r, expected %r" % (payload[:2], kind))
        return f, length, payload

    def send(self, record):
        if self.counting and record[:2] != b"KA":
            self.counted += len(record) + 6
        frame = struct.pack(">ii", len(record) + 8, len(record)) + record
        if self.key is None:
            self.conn.sendall(frame)
            return
        cipher = crypto.rc2(self.key, crypto.frame_iv(self.iv_base, self.sequence), frame + bytes(4))
        self.conn.sendall(struct.pack("<I", len(cipher) + 4) + cipher + struct.pack("<I", self.sequence))
        self.sequence += 1

    def key_exchange(self):
        """Answers KP with a hand-made KS; encryption is on from then."""
        f, length, payload = self.receive()
        check((payload[:2], f, length) == (b"KP", 162, 154), "KP frame %r %d/%d" % (payload[:2], f, length))
        modulus = int.from_bytes(payload[26:154], "little")
        key = os.urandom(16)
        self.iv_base = os.urandom(8)
        key_file = os.path.join(self.work, "peer.der")
        with open(key_file, "wb") as out:
            out.write(crypto.public_key_der(modulus, 65537))
        wrapped = crypto.openssl(["pkeyutl", "-encrypt", "-pubin", "-keyform", "DER", "-inkey", key_file,
                                  "-pkeyopt", "rsa_padding_mode:pkcs1"], key)
        blob = b"\x01\x02\x00\x00\x02\x66\x00\x00\x00\xa4\x00\x00" + wrapped[::-1]
        iv = crypto.rc2(key, bytes(8), self.iv_base)
        ks = b"KS" + struct.pack("<ii", 4 + len(blob) + len(iv), len(iv)) + blob + iv
        self.send(ks)  # in the clear: encryption starts after it
        self.key = key


def panel_call(display, status, name):
    """The five records of one panel call and its activity report."""
    items = {}
    for kind in (b"P0", b"P2", b"P1", b"P3", b"P4"):
        f, length, payload = display.record(kind)
        check(f == len(payload) + 8, "%r frame length %d for %d payload bytes" % (kind, f, len(payload)))
        items[kind] = (length, payload[2:])
    p0 = struct.unpack(">4i", items[b"P0"][1])
    for kind, declared in zip((b"P1", b"P2", b"P3", b"P4"), p0):
        check(items[kind][0] == declared + 2, "%r record length %d, P0 says %d" % (kind, items[kind][0], declared))
    report = read_exact(status, 182)
    check(report[:10] == b"1\0" + name.ljust(8), "activity report %r" % report[:10])
    return items, report, sum(length for length, _ in items.values())


def answer(display, items, event):
    p1 = bytearray(items[b"P1"][1])
    p1[10:12] = struct.pack("<h", event)
    display.send(b"P1" + bytes(p1))
    display.send(b"P3" + items[b"P3"][1])
    display.send(b"P4" + items[b"P4"][1])


def serve_checks(display, share):
    """The application side serves offered files only: pieces, times, S, F."""
    big = os.path.join(share, "b")
    empty = os.path.join(share, "e")
    gone = os.path.join(share, "g")
    data = bytes((i * 7) % 251 for i in range(523265))
    info = os.stat(big)

    request = bytearray(1129)
    request[0:1] = b"x"
    request[105:105 + len(big)] = big.encode()
    display.send(b"FI" + bytes(request))
    f, length, payload = display.record(b"FD")
    check((f, length) == (523274, 523266) and payload[2:] == data[:523264], "first FD %d/%d" % (f, length))
    f, length, payload = display.record(b"FD")
    check((f, length) == (11, 3) and payload[2:] == data[523264:], "second FD %d/%d" % (f, length))
    f, length, payload = display.record(b"FE")
    end = padded_body(payload)
    check(length == 1131, "FE record length %d" % length)
    check(end[0:1] == b"?", "FE status %r" % end[0:1])
    check(end[1:81] == b"End of file encountered".ljust(80), "FE message %r" % end[1:81])
    check(end[81:89] == filetime(info.st_atime_ns), "FE last-access time")
    check(end[97:105] == filetime(info.st_mtime_ns), "FE last-write time")
    check(end[105:] == bytes(request[105:]), "FE file name")

    current = bytearray(end)
    current[0:81] = b"q" + b"m" * 80
    current[81:97] = b"\x01" * 16
    display.send(b"FI" + bytes(current))
    end = padded_body(display.record(b"FE")[2])
    check(end[0:1] == b"S" and end[1:] == bytes(current[1:]), "FE of a current copy: S, the rest as it came")

    for name, status, message in ((empty, b"?", b"End of file encountered"),
                                  (gone, b"F", b"Open INPUT failed; I/O error: +000000002"),
                                  ("/etc/passwd", b"F", b"File not offered to this session")):
        request = bytearray(1129)
        request[105:105 + len(name)] = name.encode()
        display.send(b"FI" + bytes(request))
        end = padded_body(display.record(b"FE")[2])
        check(end[0:1] == status and end[1:1 + len(message)] == message,
              "FE for %s: %r %r" % (name, end[0:1], end[1:41]))
    return 523266 + 3 + 5 * 1131


def fetch_checks(display, encrypted):
    """QVWAPI 1012 asks this side for a file: FI, then FD pieces up to the
    largest record the session carries, and FE with the file's times."""
    f, length, payload = display.record(b"FI")
    request = padded_body(payload)
    check(length == 1131 and f == len(payload) + 8, "FI frame %d/%d" % (f, length))
    check(request[105:128] == b"C:\\users\\me\\remote.dat\0", "FI file name %r" % request[105:130])
    check(request[81:105] == bytes(24), "FI times of a first request are zero")
    check(request[1:41] == b"Open INPUT failed; I/O error: +000000002", "FI message %r" % request[1:41])
    largest = 524273 if encrypted else 524286
    content = bytes((i * 13) % 256 for i in range(largest)) + b"tail!"
    display.send(b"FD" + content[:largest])
    display.send(b"FD" + content[largest:])
    end = bytearray(1129)
    end[0:1] = b"?"
    end[81:105] = struct.pack("<Q", 133000000000000000) * 3
    display.send(b"FE" + bytes(end))
    return content


def function_checks(display, status):
    """QVWAPI 80 forwarded: W0, WP, WA-WF, the "API" report; the answer's six
    item records fill items 2 to 7 in arrival order, whatever their types."""
    lengths = struct.unpack(">7i", display.record(b"W0")[2][2:30])
    check(lengths[:2] == (265, 1024), "W0 lengths %r" % (lengths,))
    sent = 30
    for kind, declared in zip((b"WP", b"WA", b"WB", b"WC", b"WD", b"WE", b"WF"), lengths):
        length = display.record(kind)[1]
        check(length == declared + 2, "%r record length %d" % (kind, length))
        sent += declared + 2
    report = read_exact(status, 182)
    check(report[:10] == b"1\0API     ", "API report %r" % report[:10])
    block = bytearray(265)
    block[0:4] = struct.pack("<i", 7)
    display.send(b"KA")
    display.send(b"WP" + bytes(block))
    for i, kind in enumerate((b"ZZ", b"YY", b"XX", b"WW", b"VV", b"UU")):
        display.send(kind + b"ANSWER%d " % i)
    return sent


def xfer_checks(log, encrypted):
    """QV_XFER's lines: values 1 to 3 as a sign and ten digits, value 4 the
    record type; a value no line has set yet is blank."""
    lines = [line[24:] for line in log.splitlines() if line[6:24] == "        |QV_XFER |"]
    largest = 524273 if encrypted else 524286
    expected = [("Sending file request", "+0000001129", "", "", ""),
                ("FILE-REQ (payload/package/TcpSize) ", "+0000001129", "+0000001131", "+0000001139", "FI"),
                ("FILE-RECV(payload/package/TcpSize) ", "%+011d" % largest, "%+011d" % (largest + 2),
                 "%+011d" % (largest + 10), "FD"),
                ("FILE-RECV(payload/package/TcpSize) ", "+0000000005", "+0000000007", "+0000000015", "FD"),
                ("FILE-RECV(payload/package/TcpSize) ", "+0000001129", "+0000001131", "+0000001139", "FE")]
    seen = [(line[:35].rstrip() if i == 0 else line[:35], line[35:46].strip(), line[55:66].strip(),
             line[70:81].strip(), line[85:100].strip()) for i, line in enumerate(lines)]
    check(seen == expected, "QV_XFER lines %r" % seen)


def trace_checks(log, encrypted):
    xfer_checks(log, encrypted)
    check(any(line[6:24] == "QV32    |QV_API  |" and line[24:58] == "GetCurrentProcessId    (ProcessID)"
              for line in log.splitlines()), "the process ID of 2D comes through the traced wrapper")
    lines = [line[24:] for line in log.splitlines() if line[6:24] == "        |QV32    |"]
    sends = [line for line in lines if line.startswith("Send:     (Data/RecType/Reclength)")]
    fd = [line for line in sends if line[55:57] == "FD"]
    check(len(fd) == 2 and "+0000523264" in fd[0] and "+0000000001" in fd[1], "Send lines of the FD pieces %r" % fd)
    fe = [i for i, line in enumerate(lines) if line.startswith("Send:") and line[55:57] == "FE"]
    check(len(fe) == 5 and all(lines[i - 1].startswith("Sending EOF") and "+0000001129" in lines[i - 1] for i in fe),
          "every FE Send line follows Sending EOF")
    shown = "<data not logged>" if encrypted else "MAIN    "
    check(any(line.startswith("Send:") and line[35:35 + len(shown)] == shown and line[55:57] == "P1" for line in lines),
          "Send line of P1 shows %r" % shown)
    check(any(line.startswith("Received: (Data/RecType/Reclength) Keep Alive") and line[55:57] == "KA"
              and line[70:81] == "+0000000008" for line in lines), "Received line of KA")
    check(any(line.startswith("Received:") and line[55:57] == "FI" and line[70:81] == "+0000001137"
              for line in lines), "Received line of FI")
    check(any(line.startswith("Received Command from Server") and "+0000000001" in line for line in lines),
          "RT traced with its count")


def main():
    work, program, run_folder, mode = sys.argv[1:5]
    # Run times preloaded for the program (a sanitized build's test) are
    # handed to it alone: openssl, started once for every encrypted frame,
    # runs without them.
    preload = {name: os.environ.pop(name) for name in ("LD_PRELOAD",) if name in os.environ}
    encrypted = mode == "encrypted"
    share = os.path.join(work, "s")
    os.makedirs(share, exist_ok=True)
    with open(os.path.join(share, "b"), "wb") as out:
        out.write(bytes((i * 7) % 251 for i in range(523265)))
    open(os.path.join(share, "e"), "wb").close()
    home = os.path.join(work, "home")
    target = os.path.join(work, "fetched.bin")

    display_listener = socket.create_server(("127.0.0.1", 0))
    status_listener = socket.create_server(("127.0.0.1", 0))
    display_conn = socket.create_connection(display_listener.getsockname())
    handed, _ = display_listener.accept()
    names = "  ".join(os.path.join(share, n) for n in ("b", "e", "g"))
    # The fetched file's cache folder is under the user's application data
    # folder: a folder of this run's own, so that runs side by side never
    # share (and replace or delete) one another's copies.
    config = os.path.join(work, "config")
    os.makedirs(config, exist_ok=True)
    env = dict(os.environ, **preload, QV_HOME=home, XDG_CONFIG_HOME=config, QV_HEADLESS="1",
               QV32="1F", QV_XFER="1F", QV_API="2F", PEER_OFFER=names,
               PEER_FETCH="C:\\users\\me\\remote.dat", PEER_TARGET=target)
    argument = "QV_SOCK:%09d%05d" % (handed.fileno(), status_listener.getsockname()[1])
    app = subprocess.Popen([program, argument], cwd=run_folder, env=env, pass_fds=[handed.fileno()],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    handed.close()
    status_listener.settimeout(30)
    display_conn.settimeout(30)
    try:
        status, _ = status_listener.accept()
        status.settimeout(30)
        hello = read_exact(status, 182)
        check(hello[:2] == b"2D" and struct.unpack("<i", hello[2:6])[0] == app.pid, "2D with the process ID")
        check(hello[31:40] == b"%09d" % int(argument[8:17]), "2D socket digits %r" % hello[31:40])
        status.sendall(bytes(512) + (b"T" if encrypted else b"N"))
        adopted = read_exact(status, 182)
        check(adopted[:2] == b"0I" and adopted[2:27] == b"127.0.0.1".ljust(25, b"\0"), "0I %r" % adopted[:27])
        check(adopted[31:40] == hello[31:40], "0I socket digits")
        display = Display(display_conn, work)
        if encrypted:
            display.key_exchange()

        items, report, main_call = panel_call(display, status, b"MAIN")
        key_record = 154 if encrypted else 0  # KP: the blob's length word, the blob, the type
        check(items[b"P1"][1][12:14] == b"\x01\x00", "the first call travels with action code 1")
        check(report[10:28] == b"%09d%09d" % (key_record + main_call, display.counted),
              "first report's counts %r" % report[10:28])
        display.send(b"RT")
        items, report, _ = panel_call(display, status, b"MAIN")
        served = serve_checks(display, share)
        answer(display, items, 42)
        display.counting = False  # records of QV_XFER's exchange
        content = fetch_checks(display, encrypted)
        display.counting = True
        function_sent = function_checks(display, status)
        items, report, order_call = panel_call(display, status, b"ORDER")
        expected = key_record + 2 * main_call + served + function_sent + order_call
        check(int(report[10:19]) == expected, "bytes sent %r, expected %d" % (report[10:19], expected))
        check(int(report[19:28]) == display.counted, "bytes received %r, expected %d" % (report[19:28], display.counted))
        answer(display, items, 50)
        out, err = app.communicate(timeout=60)
    except (EOFError, OSError) as failure:
        app.kill()
        out, err = app.communicate()
        check(False, "session broken: %s; program said %r %r" % (failure, out[-300:], err[-300:]))
        print("%d passed, %d failed" % (len(PASSED), len(FAILED)))
        return 1
    check(out == b"MAIN         42\nCOPY          1\nBOX          7 ANSWER0 A\0\0\0\nORDER         50\n",
          "program output %r %r" % (out, err[-300:]))
    check(os.path.exists(target) and open(target, "rb").read() == content, "the fetched copy holds the file")
    check(os.path.exists(target) and os.stat(target).st_mtime_ns == (133000000000000000 - 116444736000000000) * 100,
          "the fetched copy has the FE's last-write time")
    with open(os.path.join(home, "Windows", "EVENT.LOG"), encoding="latin-1") as log:
        trace_checks(log.read(), encrypted)
    print("%d passed, %d failed" % (len(PASSED), len(FAILED)))
    return 1 if FAILED else 0


if __name__ == "__main__":
    sys.exit(main())
