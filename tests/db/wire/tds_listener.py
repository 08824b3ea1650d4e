#!/usr/bin/env python3
"""A small TDS listener on 127.0.0.1 for the wire tests.

It answers the pre-login and the login of a TDS 7.x client (FreeTDS through
unixODBC and Qt's ODBC driver) and records every request it receives, one JSON
object a line, in the request log: SQL batches with their text, remote calls
with the procedure and the declared parameters, transaction-manager requests.
Replies follow rules the test writes to a JSON file, read again for every
request so that a test can change them between steps. It proves what the client
sends and how it reacts to a reply; it is no database and answers as a server
might, not as one must.

    tds_listener.py RULES_FILE LOG_FILE

The chosen port is printed on the first line of standard output. A rule is
{"match": text found in the request (batch text or remote call statement),
 "once": true to apply only the first time, then one of
   "rows": {"columns": [[name, "int"|"text"], ...], "rows": [[...], ...]},
   "error": {"number": n, "message": text, "class": 16},
   "drop": true   (close the link without an answer),
 and optionally "delay": seconds before the answer.}
A write statement (INSERT, UPDATE, DELETE) is never answered with rows, as a
server would not. Without a matching rule a request is answered with an empty success; a batch
that selects SERVERPROPERTY('ProductVersion') gets "15.0.2000.5".
"""

import json
import select
import socket
import socketserver
import struct
import sys
import threading

RULES_FILE, LOG_FILE = sys.argv[1], sys.argv[2]
LOG_LOCK = threading.Lock()
USED_ONCE = set()
NEXT_CONN = [0]

# Packet types.
SQL_BATCH, RPC, TABULAR, ATTENTION, LOGIN7, PRELOGIN, TRANSACTION_MANAGER = 1, 3, 4, 6, 16, 18, 14
PACKET_SIZE = 4096
COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])   # Latin1_General, code page 1252
PROC_NAMES = {1: "sp_cursor", 10: "sp_executesql", 11: "sp_prepare", 12: "sp_execute",
              13: "sp_prepexec", 14: "sp_prepexecrpc", 15: "sp_unprepare"}
TM_NAMES = {5: "begin", 7: "commit", 8: "rollback", 9: "save"}
PRODUCT_VERSION_ASKED = "SERVERPROPERTY('ProductVersion')"
DEFAULT_VERSION = "15.0.2000.5"


def log(entry):
    with LOG_LOCK, open(LOG_FILE, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


LAST_RULES = [None]


def rule_for(text):
    try:
        with open(RULES_FILE, encoding="utf-8") as f:
            content = f.read()
        rules = json.loads(content)
    except (OSError, ValueError):
        content, rules = "", []
    with LOG_LOCK:
        if content != LAST_RULES[0]:   # new rules: their "once" counts start again
            LAST_RULES[0] = content
            USED_ONCE.clear()
    # A write (INSERT, UPDATE, DELETE without OUTPUT) gets no rows from a
    # server: a "rows" rule whose text happens to occur in a write's subquery
    # does not answer it, or the client would cancel the unread rows.
    first_word = text.lstrip().split(None, 1)[0].upper() if text.strip() else ""
    is_write = first_word in ("INSERT", "UPDATE", "DELETE") and " OUTPUT " not in text.upper()
    for index, rule in enumerate(rules):
        if is_write and isinstance(rule, dict) and "rows" in rule:
            continue
        if isinstance(rule, dict) and "match" in rule and rule["match"] in text:
            if rule.get("once"):
                if index in USED_ONCE:
                    continue
                USED_ONCE.add(index)
            return rule
    return {}


# --- token writers ---------------------------------------------------------
def b_varchar(text):
    data = text.encode("utf-16-le")
    return bytes([len(text)]) + data


def us_varchar(text):
    return struct.pack("<H", len(text)) + text.encode("utf-16-le")


def env_change(kind, new, old):
    body = bytes([kind]) + new + old
    return b"\xE3" + struct.pack("<H", len(body)) + body


def done(token=0xFD, status=0, count=None):
    if count is not None:
        status |= 0x10
    return bytes([token]) + struct.pack("<HHQ", status, 0, count or 0)


def error_token(number, message, klass=16):
    body = (struct.pack("<iBB", number, 1, klass) + us_varchar(message)
            + b_varchar("WIRE") + b_varchar("") + struct.pack("<i", 1))
    return b"\xAA" + struct.pack("<H", len(body)) + body


def info_token(number, message):
    body = (struct.pack("<iBB", number, 1, 0) + us_varchar(message)
            + b_varchar("WIRE") + b_varchar("") + struct.pack("<i", 1))
    return b"\xAB" + struct.pack("<H", len(body)) + body


def result_set(columns, rows):
    meta = b"\x81" + struct.pack("<H", len(columns))
    for name, kind in columns:
        meta += struct.pack("<IH", 0, 0x0009)   # user type, nullable + updatable unknown
        if kind == "int":
            meta += b"\x26\x04"
        else:
            meta += b"\xE7" + struct.pack("<H", 8000) + COLLATION
        meta += b_varchar(name)
    data = b""
    for row in rows:
        data += b"\xD1"
        for (name, kind), value in zip(columns, row):
            if kind == "int":
                data += b"\x00" if value is None else b"\x04" + struct.pack("<i", int(value))
            else:
                raw = str(value).encode("utf-16-le")
                data += b"\xFF\xFF" if value is None else struct.pack("<H", len(raw)) + raw
    return meta + data


# --- request readers --------------------------------------------------------
def skip_all_headers(payload):
    total = struct.unpack_from("<I", payload, 0)[0]
    return payload[total:]


def read_type_info(data, pos):
    """Returns (type name, length kind, position after TYPE_INFO)."""
    t = data[pos]
    pos += 1
    fixed = {0x30: ("tinyint", 1), 0x34: ("smallint", 2), 0x38: ("int", 4), 0x7F: ("bigint", 8),
             0x3E: ("float", 8), 0x3B: ("real", 4), 0x32: ("bit", 1), 0x3D: ("datetime", 8),
             0x1F: ("null", 0)}
    if t in fixed:
        return fixed[t][0], ("fixed", fixed[t][1]), pos
    if t in (0x26, 0x6D, 0x68, 0x6F, 0x6E, 0x24):          # INTN FLTN BITN DATETIMEN MONEYN GUID
        size = data[pos]
        name = {0x26: "int", 0x6D: "float", 0x68: "bit", 0x6F: "datetime", 0x6E: "money",
                0x24: "uniqueidentifier"}[t]
        return "%s(%d)" % (name, size), ("byte",), pos + 1
    if t in (0x6A, 0x6C):                                    # DECIMALN NUMERICN
        size, precision, scale = data[pos], data[pos + 1], data[pos + 2]
        return "decimal(%d,%d)" % (precision, scale), ("byte",), pos + 3
    if t == 0x28:                                            # DATEN
        return "date", ("byte",), pos
    if t in (0x29, 0x2A, 0x2B):                              # TIME DATETIME2 DATETIMEOFFSET
        name = {0x29: "time", 0x2A: "datetime2", 0x2B: "datetimeoffset"}[t]
        return "%s(%d)" % (name, data[pos]), ("byte",), pos + 1
    if t in (0xA7, 0xAF, 0xE7, 0xEF):                        # (N)VARCHAR, (N)CHAR
        size = struct.unpack_from("<H", data, pos)[0]
        name = {0xA7: "varchar", 0xAF: "char", 0xE7: "nvarchar", 0xEF: "nchar"}[t]
        shown = "max" if size == 0xFFFF else str(size // 2 if t in (0xE7, 0xEF) else size)
        kind = ("plp",) if size == 0xFFFF else ("ushort",)
        return "%s(%s)" % (name, shown), kind + (t in (0xE7, 0xEF),), pos + 2 + 5
    if t in (0xA5, 0xAD):                                    # VARBINARY BINARY
        size = struct.unpack_from("<H", data, pos)[0]
        name = "varbinary" if t == 0xA5 else "binary"
        shown = "max" if size == 0xFFFF else str(size)
        return "%s(%s)" % (name, shown), ("plp",) if size == 0xFFFF else ("ushort",), pos + 2
    if t in (0x23, 0x63, 0x22):                              # TEXT NTEXT IMAGE (no table name here)
        pos += 4 if t == 0x22 else 4 + 5
        return {0x23: "text", 0x63: "ntext", 0x22: "image"}[t], ("long", t == 0x63), pos
    raise ValueError("type 0x%02X not known to the listener" % t)


def read_value(data, pos, kind, type_name):
    """Returns (value for the log, position after it)."""
    how = kind[0]
    wide = len(kind) > 1 and kind[1] is True
    if how == "fixed":
        raw = data[pos:pos + kind[1]]
        return raw.hex(), pos + kind[1]
    if how == "byte":
        size = data[pos]
        raw = data[pos + 1:pos + 1 + size]
        if size == 0:
            return None, pos + 1
        if type_name.startswith("int"):
            return int.from_bytes(raw, "little", signed=True), pos + 1 + size
        return raw.hex(), pos + 1 + size
    if how == "ushort":
        size = struct.unpack_from("<H", data, pos)[0]
        if size == 0xFFFF:
            return None, pos + 2
        raw = data[pos + 2:pos + 2 + size]
        return (raw.decode("utf-16-le") if wide else raw.decode("latin-1")), pos + 2 + size
    if how == "plp":
        total = struct.unpack_from("<Q", data, pos)[0]
        pos += 8
        if total == 0xFFFFFFFFFFFFFFFF:
            return None, pos
        raw = b""
        while True:
            chunk = struct.unpack_from("<I", data, pos)[0]
            pos += 4
            if chunk == 0:
                break
            raw += data[pos:pos + chunk]
            pos += chunk
        return (raw.decode("utf-16-le") if wide else raw.decode("latin-1")), pos
    if how == "long":
        size = struct.unpack_from("<i", data, pos)[0]
        if size < 0:
            return None, pos + 4
        raw = data[pos + 4:pos + 4 + size]
        return (raw.decode("utf-16-le") if wide else raw.decode("latin-1")), pos + 4 + size
    raise ValueError(how)


def read_rpc(payload):
    data = skip_all_headers(payload)
    name_len = struct.unpack_from("<H", data, 0)[0]
    if name_len == 0xFFFF:
        proc_id = struct.unpack_from("<H", data, 2)[0]
        proc = PROC_NAMES.get(proc_id, "proc#%d" % proc_id)
        pos = 4
    else:
        proc = data[2:2 + 2 * name_len].decode("utf-16-le")
        pos = 2 + 2 * name_len
    pos += 2   # option flags
    params = []
    while pos < len(data):
        if data[pos] in (0x80, 0xFF, 0xFE):   # batch separators
            break
        n = data[pos]
        name = data[pos + 1:pos + 1 + 2 * n].decode("utf-16-le")
        pos += 1 + 2 * n
        status = data[pos]
        pos += 1
        type_name, kind, pos = read_type_info(data, pos)
        value, pos = read_value(data, pos, kind, type_name)
        params.append({"name": name, "type": type_name, "value": value, "output": bool(status & 1)})
    return proc, params


class Session(socketserver.BaseRequestHandler):
    def setup(self):
        with LOG_LOCK:
            NEXT_CONN[0] += 1
            self.conn = NEXT_CONN[0]
        self.trancount = 0
        self.next_handle = 1

    def read_message(self):
        """The next whole client message as (type, payload); None at the end."""
        payload, kind = b"", None
        while True:
            header = self.recv_exact(8)
            if header is None:
                return None
            kind, status, length = header[0], header[1], struct.unpack(">H", header[2:4])[0]
            body = self.recv_exact(length - 8)
            if body is None:
                return None
            payload += body
            if status & 0x01:
                return kind, payload

    def recv_exact(self, n):
        data = b""
        while len(data) < n:
            try:
                chunk = self.request.recv(n - len(data))
            except OSError:
                return None
            if not chunk:
                return None
            data += chunk
        return data

    def send(self, payload):
        size = PACKET_SIZE - 8
        parts = [payload[i:i + size] for i in range(0, len(payload), size)] or [b""]
        for i, part in enumerate(parts):
            status = 0x01 if i == len(parts) - 1 else 0x00
            self.request.sendall(struct.pack(">BBHHBB", TABULAR, status, len(part) + 8, 0, i + 1, 0)
                                 + part)

    def handle(self):
        while True:
            message = self.read_message()
            if message is None:
                return
            kind, payload = message
            if kind == PRELOGIN:
                self.send(self.prelogin_reply())
            elif kind == LOGIN7:
                self.send(self.login_reply(payload))
            elif kind == ATTENTION:
                log({"conn": self.conn, "kind": "attention"})
                self.send(done(status=0x20))
            elif kind == SQL_BATCH:
                text = skip_all_headers(payload).decode("utf-16-le")
                log({"conn": self.conn, "kind": "batch", "text": text})
                if not self.answer(text, self.batch_effects(text), b""):
                    return
            elif kind == RPC:
                try:
                    proc, params = read_rpc(payload)
                except (ValueError, IndexError, struct.error) as e:
                    log({"conn": self.conn, "kind": "unreadable", "error": str(e), "hex": payload.hex()})
                    self.send(error_token(8009, "unreadable request") + done(0xFE, status=0x02))
                    continue
                statement, declared = self.rpc_texts(proc, params)
                log({"conn": self.conn, "kind": "rpc", "proc": proc, "text": statement,
                     "declared": declared, "params": params})
                effects = b""
                if proc in ("sp_prepexec", "sp_executesql") and self.changes_trancount(statement):
                    effects = error_token(266, "Transaction count after EXECUTE indicates a mismatching "
                                               "number of BEGIN and COMMIT statements.")
                tail = b""
                if proc in ("sp_prepexec", "sp_prepare"):
                    tail += (b"\xAC" + struct.pack("<H", 0) + b_varchar("@handle") + b"\x01"
                             + struct.pack("<IH", 0, 0) + b"\x26\x04" + b"\x04"
                             + struct.pack("<i", self.next_handle))
                    self.next_handle += 1
                tail += b"\x79" + struct.pack("<i", 0)
                if not self.answer(statement, effects, tail, in_proc=True):
                    return
            elif kind == TRANSACTION_MANAGER:
                data = skip_all_headers(payload)
                request = TM_NAMES.get(struct.unpack_from("<H", data, 0)[0], "other")
                log({"conn": self.conn, "kind": "tm", "request": request})
                self.send(self.tm_reply(request, data))
            else:
                log({"conn": self.conn, "kind": "unknown", "type": kind})
                self.send(done())

    @staticmethod
    def rpc_texts(proc, params):
        """The statement and the parameter declarations of a remote call."""
        values = [p["value"] for p in params]
        if proc in ("sp_prepexec", "sp_prepare") and len(values) >= 3:
            return values[2] or "", values[1] or ""
        if proc == "sp_executesql" and values:
            return values[0] or "", (values[1] if len(values) > 1 else "") or ""
        return "", ""

    @staticmethod
    def changes_trancount(text):
        words = text.upper().split()
        return any(w in ("BEGIN", "COMMIT", "ROLLBACK") for w in words) and "TRAN" in text.upper()

    def batch_effects(self, text):
        """The transaction changes of a batch, followed as a server would."""
        upper = " ".join(text.upper().split())
        effects = b""
        descriptor = struct.pack("<Q", 1)
        if upper.startswith("BEGIN TRAN"):
            self.trancount += 1
            effects += env_change(8, b"\x08" + descriptor, b"\x00")
        elif upper.startswith("COMMIT"):
            if self.trancount == 0:
                return error_token(3902, "The COMMIT TRANSACTION request has no corresponding "
                                         "BEGIN TRANSACTION.")
            self.trancount = 0
            effects += env_change(9, b"\x00", b"\x08" + descriptor)
        elif "ROLLBACK" in upper:
            if self.trancount > 0:
                self.trancount = 0
                effects += env_change(10, b"\x00", b"\x08" + descriptor)
            elif "@@TRANCOUNT" not in upper:
                return error_token(3903, "The ROLLBACK TRANSACTION request has no corresponding "
                                         "BEGIN TRANSACTION.")
        if "SELECT @@TRANCOUNT" in upper:
            effects += result_set([["TRANCOUNT", "int"]], [[self.trancount]]) + done(status=0x01, count=1)
        return effects

    def answer(self, text, effects, tail, in_proc=False):
        rule = rule_for(text) if text else {}
        if not rule and PRODUCT_VERSION_ASKED in text:
            # The session batch asks for the version: answered as SQL Server
            # 2019 unless a rule says otherwise.
            rule = {"rows": {"columns": [["VERSI", "text"]], "rows": [[DEFAULT_VERSION]]}}
        if rule.get("delay"):
            # A server that keeps the client waiting, as a blocked statement
            # does; a cancel (attention) ends the wait as it would on a server.
            readable, _, _ = select.select([self.request], [], [], float(rule["delay"]))
            if readable:
                message = self.read_message()
                if message is None:
                    return False
                if message[0] == ATTENTION:
                    log({"conn": self.conn, "kind": "attention"})
                    self.send(done(status=0x20))
                    return True
        if rule.get("drop"):
            log({"conn": self.conn, "kind": "dropped"})
            self.request.close()
            return False
        body = effects
        final_status = 0
        if "error" in rule:
            e = rule["error"]
            body += error_token(int(e["number"]), e["message"], int(e.get("class", 16)))
            final_status = 0x02
        if "rows" in rule:
            r = rule["rows"]
            rows = result_set(r["columns"], r["rows"])
            if in_proc:
                # DONEINPROC with DONE_MORE: the call's status and end follow.
                body += rows + done(0xFF, status=0x01, count=len(r["rows"]))
            else:
                # A batch whose last statement selects ends with that select's
                # DONE, as a server answers; a DONE after it would stand for one
                # more (empty) result, which the client cancels when it stops
                # reading, costing a request no server would cause.
                self.send(body + rows + tail + done(0xFD, status=final_status, count=len(r["rows"])))
                return True
        self.send(body + tail + done(0xFE if in_proc else 0xFD, status=final_status))
        return True

    def tm_reply(self, request, data):
        descriptor = struct.pack("<Q", 1)
        if request == "begin":
            self.trancount += 1
            return env_change(8, b"\x08" + descriptor, b"\x00") + done()
        if request in ("commit", "rollback"):
            if self.trancount == 0:
                return error_token(3902 if request == "commit" else 3903,
                                   "The %s TRANSACTION request has no corresponding BEGIN TRANSACTION."
                                   % request.upper()) + done(status=0x02)
            self.trancount = 0
            return env_change(9 if request == "commit" else 10, b"\x00", b"\x08" + descriptor) + done()
        return done()

    @staticmethod
    def prelogin_reply():
        options = [(0x00, struct.pack(">IH", 0x0F0007D0, 0)),   # version 15.0.2000
                   (0x01, b"\x02"),                              # encryption not supported
                   (0x02, b"\x00"), (0x03, b""), (0x04, b"\x00")]
        header_size = 5 * len(options) + 1
        header, data = b"", b""
        for token, value in options:
            header += struct.pack(">BHH", token, header_size + len(data), len(value))
            data += value
        return header + b"\xFF" + data

    def login_reply(self, payload):
        def field(offset_at):
            offset, length = struct.unpack_from("<HH", payload, offset_at)
            return payload[offset:offset + 2 * length].decode("utf-16-le")
        database = field(68)
        log({"conn": self.conn, "kind": "login", "user": field(40), "database": database,
             "tds_version": "%08X" % struct.unpack_from("<I", payload, 4)[0]})
        ack = (b"\x01" + bytes([0x74, 0x00, 0x00, 0x04]) + b_varchar("WIRE") + bytes([15, 0, 7, 208]))
        return (env_change(1, b_varchar(database or "master"), b_varchar("master"))
                + env_change(7, bytes([5]) + COLLATION, b"\x00")
                + env_change(4, b_varchar(str(PACKET_SIZE)), b_varchar(str(PACKET_SIZE)))
                + b"\xAD" + struct.pack("<H", len(ack)) + ack
                + done())


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", 0), Session)
    print(server.server_address[1], flush=True)
    # Ends with the test: when its standard input closes.
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
