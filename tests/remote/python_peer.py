#!/usr/bin/env python3
"""An independent display-side peer for the transport tests.

Built from the standard library and the openssl command only: it listens on
127.0.0.1:<port> (0: a free port), says "listening on <port>" on its first
line of output once it listens, reads the application side's "KP" frame, checks the public
key blob byte by byte, answers with a "KS" that it builds by hand (the session
key RSA-encrypted with PKCS#1 v1.5 and byte-reversed, the IV base encrypted
with RC2-CBC under a zero IV), then exchanges encrypted records whose IV is
the IV base plus the sequence number. Every layout is checked against bytes
that the library did not make. Exit status 0 when all matched.
"""
import os
import socket
import struct
import subprocess
import sys
import tempfile

RC2 = ["-rc2-cbc", "-provider", "legacy", "-provider", "default"]


def fail(text):
    sys.stderr.write("python peer: " + text + "\n")
    sys.exit(1)


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            fail("connection closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


def der_length(n):
    if n < 0x80:
        return bytes([n])
    body = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(body)]) + body


def der(tag, body):
    return bytes([tag]) + der_length(len(body)) + body


def der_integer(value):
    body = value.to_bytes((value.bit_length() + 8) // 8, "big")
    return der(0x02, body)


def public_key_der(modulus, exponent):
    rsa_key = der(0x30, der_integer(modulus) + der_integer(exponent))
    algorithm = der(0x30, der(0x06, bytes.fromhex("2a864886f70d010101")) + b"\x05\x00")
    return der(0x30, algorithm + der(0x03, b"\x00" + rsa_key))


def openssl(args, data):
    done = subprocess.run(["openssl"] + args, input=data, capture_output=True)
    if done.returncode != 0:
        fail("openssl %s: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
    return done.stdout


def rc2(key, iv, data, decrypt=False):
    return openssl(["enc"] + (["-d"] if decrypt else []) + RC2 + ["-K", key.hex(), "-iv", iv.hex()], data)


def frame_iv(iv_base, sequence):
    return struct.pack("<Q", (struct.unpack("<Q", iv_base)[0] + sequence) % (1 << 64))


def plain_frame(payload, record_length):
    return struct.pack(">ii", len(payload) + 8, record_length) + payload


def main():
    port = int(sys.argv[1])
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(1)
    print("listening on %d" % server.getsockname()[1], flush=True)
    server.settimeout(20)
    conn, _ = server.accept()
    conn.settimeout(20)

    # KP: frame length 162, record length 154, LE 148 and the PUBLICKEYBLOB.
    f, length = struct.unpack(">ii", read_exact(conn, 8))
    payload = read_exact(conn, f - 8)
    if (f, length) != (162, 154) or payload[:2] != b"KP":
        fail("KP frame %d/%d %r" % (f, length, payload[:2]))
    (blob_length,) = struct.unpack("<I", payload[2:6])
    blob = payload[6:6 + blob_length]
    if blob_length != 148 or blob[:12] != b"\x06\x02\x00\x00\x00\xa4\x00\x00RSA1":
        fail("public key blob header %r" % blob[:12])
    bits, exponent = struct.unpack("<II", blob[12:20])
    if (bits, exponent) != (1024, 65537):
        fail("key %d bits, exponent %d" % (bits, exponent))
    modulus = int.from_bytes(blob[20:148], "little")

    # KS: the session key wrapped with that public key, the IV base under it.
    key = os.urandom(16)
    iv_base = b"\xff\xff\xff\xff\x01\x02\x03\x04"  # the first frame's sum carries
    with tempfile.TemporaryDirectory() as folder:
        key_file = os.path.join(folder, "peer.der")
        with open(key_file, "wb") as out:
            out.write(public_key_der(modulus, exponent))
        wrapped = openssl(["pkeyutl", "-encrypt", "-pubin", "-keyform", "DER", "-inkey", key_file,
                           "-pkeyopt", "rsa_padding_mode:pkcs1"], key)
    simple_blob = b"\x01\x02\x00\x00\x02\x66\x00\x00\x00\xa4\x00\x00" + wrapped[::-1]
    encrypted_iv = rc2(key, bytes(8), iv_base)
    if len(simple_blob) != 140 or len(encrypted_iv) != 16:
        fail("KS parts %d/%d" % (len(simple_blob), len(encrypted_iv)))
    ks = b"KS" + struct.pack("<ii", 4 + 140 + 16, 16) + simple_blob + encrypted_iv
    conn.sendall(plain_frame(ks, len(ks)))

    sequence = 0

    def receive_encrypted():
        nonlocal sequence
        (count,) = struct.unpack("<I", read_exact(conn, 4))
        body = read_exact(conn, count)
        cipher, (seq,) = body[:-4], struct.unpack("<I", body[-4:])
        if seq != sequence:
            fail("sequence %d, expected %d" % (seq, sequence))
        plain = rc2(key, frame_iv(iv_base, seq), cipher, decrypt=True)
        sequence += 1
        f, length = struct.unpack(">ii", plain[:8])
        if len(plain) != f + 4 or plain[f:] != b"\x00" * 4:
            fail("plaintext of %d bytes for frame %d" % (len(plain), f))
        return plain[8:f], length

    def send_encrypted(record):
        nonlocal sequence
        cipher = rc2(key, frame_iv(iv_base, sequence), plain_frame(record, len(record)) + b"\x00" * 4)
        conn.sendall(struct.pack("<I", len(cipher) + 4) + cipher + struct.pack("<I", sequence))
        sequence += 1

    # The application's first record: 2,000 bytes, trimmed to 500 inside.
    record, length = receive_encrypted()
    if length != 2000 or record != b"EC" + b"h" * 498:
        fail("first record: %d bytes of %d" % (len(record), length))
    send_encrypted(b"RP" + bytes(range(256)) * 4)
    record, length = receive_encrypted()
    if record != b"BY" or length != 2:
        fail("last record %r" % record)
    print("python peer: all layouts matched")


if __name__ == "__main__":
    main()
