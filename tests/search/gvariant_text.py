"""Reads the text form of GVariant values that `gdbus call` prints, into Python values.

Strings become str, arrays lists, tuples tuples, dictionaries dicts, variants their value and
numbers int or float. Type annotations ("@as []", "uint32 5") are skipped.
"""

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "b": "\b", "f": "\f", "v": "\v", "a": "\a",
           "\\": "\\", "'": "'", '"': '"'}
TYPE_WORDS = ("byte", "int16", "uint16", "int32", "uint32", "int64", "uint64", "handle",
              "double", "objectpath", "signature", "string")


def parse(text):
    value, end = _value(text, _skip(text, 0))
    if _skip(text, end) != len(text):
        raise ValueError(f"trailing text at {end}: {text[end:end + 40]!r}")
    return value


def _skip(text, i):
    while i < len(text) and text[i] in " \n\t":
        i += 1
    return i


def _value(text, i):
    i = _skip(text, i)
    c = text[i]
    if c == "@":  # a type annotation: "@a{sv} {}"
        while text[i] not in " ":
            i += 1
        return _value(text, i)
    for word in TYPE_WORDS:
        if text.startswith(word + " ", i):
            return _value(text, i + len(word) + 1)
    if c in "'\"":
        return _string(text, i)
    if c == "(":
        items, i = _items(text, i + 1, ")")
        return tuple(items), i
    if c == "[":
        items, i = _items(text, i + 1, "]")
        return items, i
    if c == "<":
        value, i = _value(text, i + 1)
        i = _skip(text, i)
        assert text[i] == ">", text[i:i + 20]
        return value, i + 1
    if c == "{":
        result = {}
        i = _skip(text, i + 1)
        while text[i] != "}":
            key, i = _value(text, i)
            i = _skip(text, i)
            assert text[i] == ":", text[i:i + 20]
            result[key], i = _value(text, i + 1)
            i = _skip(text, i)
            if text[i] == ",":
                i = _skip(text, i + 1)
        return result, i + 1
    if text.startswith("true", i):
        return True, i + 4
    if text.startswith("false", i):
        return False, i + 5
    end = i
    while end < len(text) and text[end] not in ",)]}> \n":
        end += 1
    word = text[i:end]
    return (float(word) if any(ch in word for ch in ".eE") else int(word)), end


def _items(text, i, close):
    items = []
    i = _skip(text, i)
    while text[i] != close:
        value, i = _value(text, i)
        items.append(value)
        i = _skip(text, i)
        if text[i] == ",":
            i = _skip(text, i + 1)
    return items, i + 1


def _string(text, i):
    quote = text[i]
    out = []
    i += 1
    while text[i] != quote:
        if text[i] == "\\":
            kind = text[i + 1]
            if kind in "uU":
                width = 4 if kind == "u" else 8
                out.append(chr(int(text[i + 2:i + 2 + width], 16)))
                i += 2 + width
                continue
            if kind == "x":
                out.append(chr(int(text[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append(ESCAPES.get(kind, kind))
            i += 2
            continue
        out.append(text[i])
        i += 1
    return "".join(out), i + 1


def literal(value):
    """A Python str, int or list of str as GVariant text for `gdbus call` arguments."""
    if isinstance(value, list):
        return "@as [" + ", ".join(literal(v) for v in value) + "]"
    if isinstance(value, int):
        return f"uint32 {value}"
    out = ["'"]
    for ch in value:
        if ch in "'\\":
            out.append("\\" + ch)
        elif ord(ch) < 0x20 or 0x7F <= ord(ch) < 0xA0:
            out.append(f"\\u{ord(ch):04x}")
        else:
            out.append(ch)
    out.append("'")
    return "".join(out)
