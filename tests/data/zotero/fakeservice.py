#!/usr/bin/python3
"""A stand-in for the Zotero OAuth 1.0a endpoints and the v3 web API, on 127.0.0.1 only.

Prints "PORT <n>" once it listens, then serves until stdin closes or it is killed. Every request is
appended to the log file as "<METHOD> <path?query>". Token requests are checked with oauthlib's
HMAC-SHA1 verification against the client secret given on the command line.
"""
import argparse
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlencode, urlsplit

from oauthlib.oauth1.rfc5849 import signature
from oauthlib.oauth1.rfc5849.endpoints.base import BaseEndpoint

REQUEST_TOKEN = "reqtok0001"
REQUEST_SECRET = "reqsec0001"
VERIFIER = "verif0001"
ACCESS_TOKEN = "acctok0001"
API_KEY = "apikey0001"
USER_ID = "4711"

args = None
log_lock = threading.Lock()
state = {"callback": None}


def fixture(name):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def generated_items(count):
    return [{"key": "GEN%05d" % i, "version": 1,
             "data": {"key": "GEN%05d" % i, "itemType": "book", "title": "Generated %d" % i,
                      "collections": []}} for i in range(count)]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *unused):
        pass

    def record(self):
        with log_lock, open(args.log, "a", encoding="utf-8") as f:
            f.write("%s %s\n" % (self.command, self.path))

    def reply(self, status, body, content_type="application/json", headers=None):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for key, value in (headers or {}).items():
            self.send_header(key, value)
        self.end_headers()
        self.wfile.write(data)

    def signed(self, token_secret):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8") if length else ""
        uri = "http://%s%s" % (self.headers.get("Host"), self.path)
        request = BaseEndpoint(None)._create_request(uri, self.command, body, dict(self.headers))
        if request.client_key != args.client_key or request.signature_method != "HMAC-SHA1":
            return None
        if not signature.verify_hmac_sha1(request, args.client_secret, token_secret):
            return None
        return request

    def do_POST(self):
        self.record()
        path = urlsplit(self.path).path
        if path == "/oauth/request":
            request = self.signed(None)
            if request is None or not request.redirect_uri or args.fail == "request":
                return self.reply(401, "signature_invalid", "text/plain")
            state["callback"] = request.redirect_uri
            return self.reply(200, urlencode({"oauth_token": REQUEST_TOKEN, "oauth_token_secret": REQUEST_SECRET,
                                              "oauth_callback_confirmed": "true"}),
                              "application/x-www-form-urlencoded")
        if path == "/oauth/access":
            request = self.signed(REQUEST_SECRET)
            if (request is None or request.resource_owner_key != REQUEST_TOKEN or request.verifier != VERIFIER
                    or args.fail == "access"):
                return self.reply(401, "token_rejected", "text/plain")
            fields = {"oauth_token": ACCESS_TOKEN, "oauth_token_secret": API_KEY, "username": args.username}
            if args.fail != "userid":
                fields["userID"] = USER_ID
            return self.reply(200, urlencode(fields), "application/x-www-form-urlencoded")
        return self.reply(404, "not found", "text/plain")

    def do_GET(self):
        self.record()
        parts = urlsplit(self.path)
        query = dict(parse_qsl(parts.query))
        if parts.path == "/oauth/authorize":
            if query.get("oauth_token") != REQUEST_TOKEN or not state["callback"]:
                return self.reply(400, "unknown token", "text/plain")
            target = state["callback"] + ("&" if "?" in state["callback"] else "?") + urlencode(
                {"oauth_token": REQUEST_TOKEN, "oauth_verifier": VERIFIER})
            return self.reply(302, "", "text/plain", {"Location": target})
        if query.get("key") != API_KEY or query.get("format") != "json" or query.get("v") != "3":
            return self.reply(403, "Forbidden", "text/plain")
        pieces = parts.path.strip("/").split("/")
        if len(pieces) != 3 or pieces[0] not in ("users", "groups") or pieces[2] not in ("collections", "items",
                                                                                        "groups"):
            return self.reply(404, "Not found", "text/plain")
        name = "%s-%s" % ("user" if pieces[0] == "users" else "group-" + pieces[1], pieces[2])
        if args.fail == name:
            return self.reply(500, "Internal error", "text/plain")
        if args.fail == "slow-" + name:
            # Long enough for the client to give up first; bounded so that the server always ends.
            time.sleep(5)
        if args.fail == "badjson-" + name:
            return self.reply(200, "[{\"key\": ")
        entries = fixture(name + ".json")
        if name == "user-items" and args.many_items:
            entries = generated_items(args.many_items)
        start = int(query.get("start", "0"))
        limit = int(query.get("limit", "100"))
        return self.reply(200, json.dumps(entries[start:start + limit]))


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--client-key", required=True)
    parser.add_argument("--client-secret", required=True)
    parser.add_argument("--username", default="ana")
    parser.add_argument("--fail", default="")
    parser.add_argument("--many-items", type=int, default=0)
    args = parser.parse_args()
    open(args.log, "w").close()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends with its parent: the test closes the pipe.
    sys.stdin.read()
    # Requests still being answered are dropped with the process.
    os._exit(0)


if __name__ == "__main__":
    main()
