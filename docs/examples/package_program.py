#!/usr/bin/env python3
"""A minimal package program for Mibo, in Python 3.8 or later, on Linux.

Installed under the name of one of the package's programs (say AOVCALC.EXE), it takes the
hand-off, reads what is left of the control file, writes two lines into the output and
hands back with outputName kept, so that mibo offers to show the output.
"""
import os
import sys

BLOCK_FD = 100
LARGEST_BLOCK = 64 * 1024
SLOTS = ("controlName", "dataName", "outputName", "reservedSlot", "packageTitle")


def is_open(fd):
    try:
        os.fstat(fd)
        return True
    except OSError:
        return False


def channel_fd(channel):
    """Channel n's descriptor (100 + n), or None when mibo did not leave it open."""
    fd = 100 + channel
    return fd if is_open(fd) else None


def decode_block(data):
    """The slots as a dict of bytes (and "console" as five numbers when given)."""
    if len(data) > LARGEST_BLOCK:
        raise ValueError("larger than 64 KiB")
    at = 0

    def line():
        nonlocal at
        end = data.find(b"\n", at)
        if end < 0:
            raise ValueError("a line is cut short")
        text, at = data[at:end], end + 1
        return text[:-1] if text.endswith(b"\r") else text

    if line() != b"MIBO HANDOFF 1":
        raise ValueError("not a block of version 1")
    block = {}
    while at < len(data):
        word, _, rest = line().partition(b" ")
        name = word.decode("ascii", "replace")
        if name in SLOTS:
            if name in block or not rest.isdigit():
                raise ValueError("a bad slot line")
            length = int(rest)
            value = data[at:at + length]
            end = at + length
            if data[end:end + 1] == b"\r":
                end += 1
            if len(value) != length or data[end:end + 1] != b"\n":
                raise ValueError("a value is cut short")
            block[name] = value
            at = end + 1
        elif name == "console":
            fields = rest.split(b" ")
            if len(fields) != 5 or not all(field.isdigit() for field in fields):
                raise ValueError("a bad console line")
            block["console"] = tuple(int(field) for field in fields)
        # Any other line is skipped.
    if any(name not in block for name in SLOTS):
        raise ValueError("a slot is missing")
    return block


def encode_block(block):
    parts = [b"MIBO HANDOFF 1\n"]
    for name in SLOTS:
        value = block.get(name, b"")
        parts.append(b"%s %d\n%s\n" % (name.encode("ascii"), len(value), value))
    if "console" in block:
        parts.append(b"console %d %d %d %d %d\n" % tuple(block["console"]))
    return b"".join(parts)


def read_block():
    """The block on descriptor 100, which is closed; all slots empty when none came."""
    empty = {name: b"" for name in SLOTS}
    if not is_open(BLOCK_FD):
        return empty
    data = b""
    while len(data) <= LARGEST_BLOCK:
        chunk = os.read(BLOCK_FD, 65536)
        if not chunk:
            break
        data += chunk
    os.close(BLOCK_FD)
    try:
        return decode_block(data)
    except ValueError:
        return empty


def find_program(name):
    """A program of the package, or mibo: beside this program first, then in the bin folder
    of an installation (../../bin from PREFIX/libexec/mibo), then on PATH."""
    here = os.path.dirname(os.path.realpath(__file__))
    folders = [here, os.path.join(here, "..", "..", "bin")]
    folders += [folder for folder in os.environ.get("PATH", "").split(":") if folder]
    for folder in folders:
        path = os.path.join(folder, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    return None


def hand_back(block):
    """Starts mibo with the block on descriptor 100, the channels closed. Never returns."""
    mibo = find_program("mibo")
    if mibo is None:
        sys.exit("mibo was not found beside this program, in its installation or on PATH")
    fd = os.memfd_create("mibo-handoff")  # close-on-exec; only its copy on 100 survives
    os.write(fd, encode_block(block))
    os.lseek(fd, 0, os.SEEK_SET)
    for channel in range(1, 22):
        if channel_fd(channel) is not None:
            os.close(100 + channel)
    os.dup2(fd, BLOCK_FD)  # inheritable: it survives the exec
    sys.stdout.flush()
    os.execv(mibo, ["mibo"])


def main():
    block = read_block()
    control, output = channel_fd(1), channel_fd(3)
    data = b""
    if control is not None:
        while chunk := os.read(control, 65536):
            data += chunk
    if output is not None:
        line = " Example program: %d bytes of data read, no statistics computed." % len(data)
        os.write(output, b"\r\n" + line.encode("ascii") + b"\r\n")
        os.close(output)

    print("Example program for", block["controlName"].decode("utf-8", "replace"))
    input("Press Enter to return to Mibo ")
    block.pop("console", None)  # no console line: mibo asks the terminal where the cursor is
    hand_back(block)


if __name__ == "__main__":
    main()
