# A scripted SMTP or HTTP server for the tests of the mail and HTTP functions
# (standard library only). Usage: scripted_peer.py smtp|http SCENARIO PORT
# RECORD: serves one connection on 127.0.0.1:PORT and writes every byte it
# received to RECORD. Every wait ends on its own (no endless run).
import socket
import sys
import time

proto, scenario, port, record = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
received = bytearray()


def save():
    with open(record, "wb") as out:
        out.write(bytes(received))


def read_line(conn):
    while b"\r\n" not in received[read_line.at:]:
        data = conn.recv(65536)
        if not data:
            raise EOFError
        received.extend(data)
        save()
    end = received.index(b"\r\n", read_line.at)
    line = bytes(received[read_line.at:end])
    read_line.at = end + 2
    return line


read_line.at = 0


def smtp(conn):
    if scenario == "silent":
        time.sleep(8)
        return
    if scenario == "greet3":
        conn.sendall(b"220")
        time.sleep(3)
        return
    conn.sendall(b"220\r\n" if scenario == "bare220" else b"220 scripted ESMTP\r\n")
    in_data = False
    while True:
        line = read_line(conn)
        if in_data:
            if line == b".":
                in_data = False
                conn.sendall(b"554 rejected\r\n" if scenario == "end554" else b"250 2.0.0 queued\r\n")
            continue
        word = line[:4].upper()
        if word == b"EHLO":
            if scenario == "ehlo500":
                conn.sendall(b"500 5.5.1 what\r\n")
                continue
            # A multi-line reply, split over segments.
            conn.sendall(b"250-scripted greets you\r\n250-SIZE 1000")
            time.sleep(0.2)
            conn.sendall(b"0\r\n250 HELP\r\n")
        elif word == b"MAIL":
            conn.sendall(b"550 5.7.1 sender refused\r\n" if scenario == "mail550" else b"250 2.1.0 ok\r\n")
        elif word == b"RCPT":
            conn.sendall(b"550 5.1.1 no such user\r\n" if scenario == "rcpt550" else b"250 2.1.5 ok\r\n")
        elif word == b"DATA":
            if scenario == "data451":
                conn.sendall(b"451 4.3.0 try later\r\n")
            else:
                conn.sendall(b"354 go ahead\r\n")
                in_data = True
        elif word == b"QUIT":
            conn.sendall(b"221 2.0.0 bye\r\n")
            return
        else:
            conn.sendall(b"500 unknown\r\n")


def http(conn):
    while b"\r\n\r\n" not in received:
        data = conn.recv(65536)
        if not data:
            return
        received.extend(data)
        save()
    if scenario == "silent":
        time.sleep(8)
    elif scenario == "drip":
        for byte in b"HTTP/1.1 200 OK\r\n" * 2:
            conn.sendall(bytes([byte]))
            time.sleep(0.2)
    elif scenario == "echo":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(received) + bytes(received))


server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", port))
server.listen(1)
server.settimeout(20)
save()
try:
    conn, _ = server.accept()
    conn.settimeout(20)
    (smtp if proto == "smtp" else http)(conn)
    conn.close()
except (EOFError, OSError):
    pass
save()
