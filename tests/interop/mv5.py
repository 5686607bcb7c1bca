#!/usr/bin/python3
"""A second, independent writer and reader of the Morvex 5.1 container.

It covers what the encryption commands produce: AES with a 32-byte key in the library's
cmCTSx mode without padding, KDFx over SHA3-512, a 16-byte IV with filler 0xFF, a 32-byte
seed, zlib compression, the name hidden or stored, size and date optional, and the
Encrypt-then-HMAC check. Only pycryptodome's AES block function, hashlib and hmac are used,
so a disagreement with morvex points at one of the two sides, never at shared code.

  mv5.py encrypt IN OUT PASSWORD [--compress yes|no|auto] [--expose-name NAME] [--size] [--date]
  mv5.py decrypt IN OUT PASSWORD

On success decrypt prints the stored metadata as name=, size= and date= lines. Failures print
"ERROR: <message>", an empty line, and end with exit status 1, as morvex does.
"""

import argparse
import hashlib
import hmac
import math
import os
import struct
import sys
import zlib

try:
    from Cryptodome.Cipher import AES
except ImportError:  # pycryptodome installed under its own name
    from Crypto.Cipher import AES

HEADER = b"[1.3.6.1.4.1.61947.2.2.1.4.5]\r\n"
IDENTITY_BASE = 0x1259D82A
MODE_CTSX = 0
PADDING_NONE = 0
KDF_KDFX = 4
KDF_PBKDF2 = 5
BLOCK = 16
KEY_SIZE = 32
IV_SIZE = 16
IV_FILLER = 0xFF
SEED_SIZE = 32
DIGEST = 64
FLAG_FOLDER = 1
FLAG_ZLIB = 2
NO_ARCHIVE = bytes(16)

# Extensions whose content is already compressed; Auto never compresses them.
COMPRESSED_TYPES = set(
    ".zip .7z .rar .gz .xz .bz2 .tgz .zst .cab .docx .docm .dotx .dotm .xlsx .xlsm .xlam .pptx "
    ".pptm .potx .potm .vsdx .odt .ods .odp .odg .ott .ots .otp .oxt .mp3 .aac .flac .ogg .wma "
    ".mp4 .webm .mkv .avi .wmv .png .gif .jpg .jpeg .jfif .webp .svgz .epub .jar .apk .kmz .xpi "
    ".war .ear .appx .msix .ipa .cb7 .cba .cbr .cbt .cbz .pkpass .azw .azw3 .kfx".split())


class ContainerError(Exception):
    pass


def identity(class_name, base=IDENTITY_BASE):
    """CRC-32, continued from the base, over 'Z' filler and the upper-cased name (256 bytes)."""
    upper = "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in class_name)
    signature = "Z" * max(0, 256 - len(class_name)) + upper
    return zlib.crc32(signature.encode("latin-1"), base & 0xFFFFFFFF)


AES_IDENTITY = identity("TCipher_AES")
SHA3_512_IDENTITY = identity("THash_SHA3_512")


def sha3(*parts):
    h = hashlib.sha3_512()
    for part in parts:
        h.update(part)
    return h.digest()


def kdfx(data, seed, size, index=1):
    """One output byte per digest: the XOR of all bytes of
    H(BE32(k) || R[0..k) || BE32(index) || BE32(|seed|) || seed || BE32(|data|) || data)."""
    if not data and not seed:
        raise ContainerError("Size of data and sees may not both be zero")
    tail = struct.pack(">II", index, len(seed)) + seed + struct.pack(">I", len(data)) + data
    out = bytearray()
    for k in range(size):
        x = 0
        for b in sha3(struct.pack(">I", k), bytes(out), tail):
            x ^= b
        out.append(x)
    return bytes(out)


def xor(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


class CTSx:
    """The library's cmCTSx: C_i = E(M_i ^ F), F ^= C_i; a partial last block runs through
    CFS8 (8-bit feedback whose new last register byte is the old one XOR the ciphertext byte);
    the MAC is E(F) after the message."""

    def __init__(self, key, iv, filler):
        self.aes = AES.new(key, AES.MODE_ECB)
        if iv:
            self.feedback = iv + bytes([filler]) * (BLOCK - len(iv))
        else:
            self.feedback = self.aes.encrypt(bytes([filler]) * BLOCK)

    def _cfs8(self, data, encrypt):
        out = bytearray()
        for b in data:
            w0 = self.aes.encrypt(self.feedback)[0]
            c = b ^ w0 if encrypt else b
            out.append(b ^ w0)
            # Shift the register one byte left; the last byte keeps its value, XORed with c.
            self.feedback = self.feedback[1:] + bytes([self.feedback[-1] ^ c])
        return bytes(out)

    def encrypt(self, data):
        full = len(data) - len(data) % BLOCK
        out = bytearray()
        for i in range(0, full, BLOCK):
            c = self.aes.encrypt(xor(data[i:i + BLOCK], self.feedback))
            self.feedback = xor(self.feedback, c)
            out += c
        return bytes(out) + self._cfs8(data[full:], True)

    def decrypt(self, data):
        full = len(data) - len(data) % BLOCK
        out = bytearray()
        for i in range(0, full, BLOCK):
            c = data[i:i + BLOCK]
            out += xor(self.aes.decrypt(c), self.feedback)
            self.feedback = xor(self.feedback, c)
        return bytes(out) + self._cfs8(data[full:], False)

    def mac(self):
        return self.aes.encrypt(self.feedback)


def shannon_entropy(data):
    if not data:
        return 0.0
    counts = [0] * 256
    for b in data:
        counts[b] += 1
    return -sum(c / len(data) * math.log2(c / len(data)) for c in counts if c)


def should_compress(choice, path, data):
    if choice == "auto":
        extension = os.path.splitext(os.path.basename(path))[1].lower()
        return extension not in COMPRESSED_TYPES and shannon_entropy(data) < 7.5
    return choice == "yes"


def encrypt(in_path, out_path, password, compress="auto", name=None, with_size=False,
            with_date=False):
    if not os.path.isfile(in_path):
        raise ContainerError("File or folder %s not found" % in_path)
    with open(in_path, "rb") as f:
        data = f.read()
    stat = os.stat(in_path)
    zipped = should_compress(compress, in_path, data)
    plaintext = zlib.compress(data, 9) if zipped else data
    name_bytes = name.encode("utf-8") if name is not None else b""
    if len(name_bytes) >= 256:
        raise ContainerError("Filename too long")
    iv = os.urandom(IV_SIZE)
    seed = os.urandom(SEED_SIZE)
    key = kdfx(password.encode("utf-8"), seed, KEY_SIZE)

    out = bytearray(HEADER)
    out.append(FLAG_ZLIB if zipped else 0)
    out += NO_ARCHIVE
    out.append(len(name_bytes))
    out += name_bytes
    out += struct.pack("<q", stat.st_size if with_size else -1)
    out += struct.pack("<q", stat.st_mtime_ns // 10**9 if with_date else -1)
    out += struct.pack(">IBI", AES_IDENTITY, MODE_CTSX, SHA3_512_IDENTITY)
    out += bytes([len(iv)]) + iv + bytes([IV_FILLER, PADDING_NONE])
    out += bytes([len(seed)]) + seed + bytes([KDF_KDFX])
    cipher = CTSx(key, iv, IV_FILLER)
    out += cipher.encrypt(plaintext)
    out += cipher.mac()
    out += hmac.new(key, bytes(out), hashlib.sha3_512).digest()
    with open(out_path, "wb") as f:
        f.write(out)


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ContainerError("Stream read error")
        part = self.data[self.pos:self.pos + n]
        self.pos += n
        return part

    def byte(self):
        return self.take(1)[0]

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]


def unsupported(what):
    raise ContainerError("This script does not read containers with %s" % what)


def decrypt(in_path, out_path, password):
    if not os.path.isfile(in_path):
        raise ContainerError("File or folder %s not found" % in_path)
    with open(in_path, "rb") as f:
        data = f.read()
    r = Reader(data)
    if len(data) <= len(HEADER) or not data.startswith(HEADER):
        raise ContainerError(
            "Unsupported file format version. Please try downloading the latest version of Morvex")
    r.pos = len(HEADER)
    flags = r.byte()
    if flags & ~(FLAG_FOLDER | FLAG_ZLIB):
        raise ContainerError(
            "Unsupported file format version. Please try downloading the latest version of Morvex")
    if flags & FLAG_FOLDER:
        unsupported("a packed folder")
    r.take(16)  # archive format: all-zero for a file
    name = r.take(r.byte()).decode("utf-8")
    size = r.unpack("<q")
    date = r.unpack("<q")
    cipher_id = r.unpack(">I")
    if cipher_id != AES_IDENTITY:
        raise ContainerError("Cipher ID 0x%.8X with base 0x%.8X not found" % (cipher_id,
                                                                                 IDENTITY_BASE))
    if r.byte() != MODE_CTSX:
        unsupported("a block mode other than cmCTSx")
    hash_id = r.unpack(">I")
    if hash_id != SHA3_512_IDENTITY:
        raise ContainerError("Hash ID 0x%.8X with base 0x%.8X not found" % (hash_id,
                                                                             IDENTITY_BASE))
    iv = r.take(r.byte())
    filler = r.byte()
    padding = r.byte()
    if padding >= 6:
        raise ContainerError("Invalid padding mode")
    if padding != PADDING_NONE:
        unsupported("padding")
    if len(iv) > BLOCK:
        raise ContainerError("Initvector is too large for use (Security Issue)")
    seed = r.take(r.byte())
    kdf = r.byte()
    if kdf == 0 or kdf >= 6:
        raise ContainerError("Invalid KDF version")
    if kdf == KDF_PBKDF2:
        r.unpack("<i")
    if kdf != KDF_KDFX:
        unsupported("a key derivation other than KDFx")
    if not password:
        raise ContainerError("An empty password is not allowed")
    key = kdfx(password.encode("utf-8"), seed, KEY_SIZE)

    # Encrypt-then-MAC: nothing is decrypted before the whole container is authenticated.
    stored_hmac = data[len(data) - DIGEST:] if len(data) >= DIGEST else b""
    expected = hmac.new(key, data[:len(data) - DIGEST], hashlib.sha3_512).digest()
    if not hmac.compare_digest(stored_hmac, expected):
        raise ContainerError(
            "HMAC mismatch. The password is probably wrong or the file is corrupt.")
    cipher = CTSx(key, iv, filler)
    plaintext = cipher.decrypt(r.take(len(data) - r.pos - BLOCK - DIGEST))
    if not hmac.compare_digest(r.take(BLOCK), cipher.mac()):
        raise ContainerError("DEC CalcMAC mismatch")
    if flags & FLAG_ZLIB:
        plaintext = zlib.decompress(plaintext)
    with open(out_path, "wb") as f:
        f.write(plaintext)
    print("name=%s" % name)
    print("size=%d" % size)
    print("date=%d" % date)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    enc = sub.add_parser("encrypt")
    dec = sub.add_parser("decrypt")
    for p in (enc, dec):
        p.add_argument("infile")
        p.add_argument("outfile")
        p.add_argument("password")
    enc.add_argument("--compress", choices=("yes", "no", "auto"), default="auto")
    enc.add_argument("--expose-name", metavar="NAME")
    enc.add_argument("--size", action="store_true")
    enc.add_argument("--date", action="store_true")
    args = parser.parse_args(argv)
    try:
        if args.command == "encrypt":
            encrypt(args.infile, args.outfile, args.password, args.compress, args.expose_name,
                    args.size, args.date)
        else:
            decrypt(args.infile, args.outfile, args.password)
    except (ContainerError, zlib.error) as e:
        print("ERROR: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
