#!/usr/bin/env python3
"""Writes the two corpora the secret detector is measured on:

  tests/core/secrets/data/ordinary.jsonl  copies that must be kept
  tests/core/secrets/data/secrets.jsonl   copies that must be held back

One JSON object a line: {"kind": ..., "text": ...}. Every token is generated
here with the shape of its kind, from a fixed seed, so the files are the same
on every run and hold no real secret.

  scripts/make-secret-corpora.py [OUTPUT_DIR]
"""

import base64
import json
import os
import random
import string
import sys

rng = random.Random(20270103)

LOWER = string.ascii_lowercase
UPPER = string.ascii_uppercase
DIGITS = string.digits
ALNUM = LOWER + UPPER + DIGITS
SYMBOLS = "!#$%&()*+,-./:;<=>?@[]^_{|}~"
B64URL = ALNUM + "-_"

WORDS = """the of and to in is you that it he was for on are as with his they at be this
have from or one had by word but not what all were we when your can said there use an each
which she do how their if will up other about out many then them these so some her would make
like him into time has look two more write go see number no way could people my than first
water been call who oil its now find long down day did get come made may part over new sound
take only little work know place year live me back give most very after thing our just name
good sentence man think say great where help through much before line right too mean old any
same tell boy follow came want show also around form three small set put end does another well
large must big even such because turn here why ask went men read need land different home us
move try kind hand picture again change off play spell air away animal house point page letter
mother answer found study still learn should world high every near add food between own below
country plant last school father keep tree never start city earth eye light thought head under
story saw left few while along might close something seem next hard open example begin life
always those both paper together got group often run important until children side feet car
mile night walk white sea began grow took river four carry state once book hear stop without
second later miss idea enough eat face watch far really almost let above girl sometimes
mountains cut young talk soon list song being leave family meeting invoice report deadline
project server release budget review draft contract schedule""".split()

NAMES = "alice bob carol dave erin frank grace heidi ivan judy mallory oscar peggy trent victor walter".split()
TLDS = ["com", "org", "net", "io", "dev", "de", "fr", "co.uk"]
HOSTS = ["example", "github", "gitlab", "wikipedia", "stackoverflow", "news.ycombinator", "docs.python",
         "developer.mozilla", "youtube", "reddit", "debian", "kernel", "qt", "cppreference"]
EXTENSIONS = ["txt", "pdf", "png", "jpg", "cpp", "h", "py", "md", "json", "tar.gz", "odt", "csv", "svg", "log"]


def pick(seq):
    return rng.choice(seq)


def chars(alphabet, n):
    return "".join(rng.choice(alphabet) for _ in range(n))


def sentence(n=None):
    n = n or rng.randint(4, 18)
    words = [pick(WORDS) for _ in range(n)]
    if rng.random() < 0.3:
        words.insert(rng.randrange(len(words)), pick(NAMES).capitalize())
    if rng.random() < 0.2:
        words.insert(rng.randrange(len(words)), str(rng.randint(2, 2030)))
    text = " ".join(words)
    return text[0].upper() + text[1:] + pick([".", ".", ".", "?", "!", ":", "..."])


def prose():
    return " ".join(sentence() for _ in range(rng.randint(1, 4)))


def identifier():
    parts = [pick(WORDS) for _ in range(rng.randint(1, 4))]
    style = rng.randrange(4)
    if style == 0:
        return parts[0] + "".join(p.capitalize() for p in parts[1:])
    if style == 1:
        return "".join(p.capitalize() for p in parts)
    if style == 2:
        return "_".join(parts)
    return "_".join(parts).upper()


def path():
    style = rng.randrange(5)
    dirs = [pick(WORDS + ["src", "Documents", "Downloads", "Pictures", "build", "tmp", "projects"])
            for _ in range(rng.randint(1, 5))]
    name = pick([identifier(), "IMG_%08d_%06d" % (rng.randint(20150101, 20261231), rng.randint(0, 235959)),
                 "Report_%d-Q%d" % (rng.randint(2015, 2026), rng.randint(1, 4)), pick(WORDS) + "-" + str(rng.randint(1, 99))])
    filename = name + "." + pick(EXTENSIONS)
    if style == 0:
        return "/home/" + pick(NAMES) + "/" + "/".join(dirs) + "/" + filename
    if style == 1:
        return "~/" + "/".join(dirs) + "/" + filename
    if style == 2:
        return "C:\\Users\\" + pick(NAMES).capitalize() + "\\" + "\\".join(dirs) + "\\" + filename
    if style == 3:
        return "./" + "/".join(dirs) + "/" + filename
    return filename


def url():
    host = pick(HOSTS) + "." + pick(TLDS)
    segments = "/".join(pick(WORDS + [str(rng.randint(1, 99999)), identifier()]) for _ in range(rng.randint(0, 4)))
    u = pick(["https://", "http://", "https://www."]) + host + ("/" + segments if segments else "")
    r = rng.random()
    if r < 0.3:
        u += "?" + "&".join("%s=%s" % (pick(WORDS), pick([pick(WORDS), str(rng.randint(0, 9999)), chars(ALNUM, 11)]))
                            for _ in range(rng.randint(1, 3)))
    elif r < 0.4:
        u = "https://www.youtube.com/watch?v=" + chars(B64URL, 11)
    elif r < 0.5:
        u += "#" + identifier()
    return u


def git_hash():
    h = chars("0123456789abcdef", 40)
    style = rng.randrange(5)
    if style == 0:
        return h
    if style == 1:
        return h[:rng.choice([7, 8, 10, 12])]
    if style == 2:
        return "commit " + h
    if style == 3:
        return "git cherry-pick " + h[:12]
    return h[:7] + " " + sentence(rng.randint(3, 8))


def uuid():
    import uuid as u
    value = str(u.UUID(int=rng.getrandbits(128), version=4))
    return value.upper() if rng.random() < 0.3 else value


def png_bytes(n):
    return b"\x89PNG\r\n\x1a\n" + bytes(rng.getrandbits(8) for _ in range(n))


def data_url():
    kind = pick(["image/png", "image/jpeg", "image/gif", "image/webp", "image/svg+xml"])
    return "data:%s;base64,%s" % (kind, base64.b64encode(png_bytes(rng.randint(40, 1500))).decode())


def number():
    style = rng.randrange(10)
    if style == 0:
        return str(rng.randint(0, 10 ** rng.randint(1, 9)))
    if style == 1:
        return "%.*f" % (rng.randint(1, 6), rng.uniform(-1e6, 1e6))
    if style == 2:
        return "{:,}".format(rng.randint(1000, 10 ** 12))
    if style == 3:
        return str(rng.randint(1500000000000, 1800000000000))  # a time in milliseconds
    if style == 4:
        return "+%d %d %d %d" % (rng.randint(1, 99), rng.randint(10, 999), rng.randint(100, 9999), rng.randint(1000, 9999))
    if style == 5:
        return "978-%d-%d-%d-%d" % (rng.randint(0, 9), rng.randint(100, 999), rng.randint(10000, 99999), rng.randint(0, 9))
    if style == 6:
        return "%d.%d.%d.%d" % tuple(rng.randint(0, 255) for _ in range(4))
    if style == 7:
        return "%s %.2f" % (pick(["$", "EUR", "£", "¥"]), rng.uniform(0, 10000))
    if style == 8:
        return str(rng.randint(10 ** 15, 10 ** 19))  # nanoseconds, byte counts
    return "%d-%02d-%02d %02d:%02d:%02d" % (rng.randint(1990, 2030), rng.randint(1, 12), rng.randint(1, 28),
                                           rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))


def hex_colour():
    style = rng.randrange(4)
    if style == 0:
        return "#" + chars("0123456789abcdef", 6)
    if style == 1:
        return "#" + chars("0123456789ABCDEF", rng.choice([3, 6, 8]))
    if style == 2:
        return "rgb(%d, %d, %d)" % (rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
    return "color: #%s;" % chars("0123456789abcdef", 6)


def shell():
    templates = [
        lambda: "git commit -m \"%s\"" % sentence(rng.randint(3, 8)),
        lambda: "git checkout -b %s/%s" % (pick(["feature", "fix", "release"]), identifier().lower()),
        lambda: "ls -la " + path(),
        lambda: "cd " + path().rsplit("/", 1)[0],
        lambda: "docker run --rm -p %d:%d %s:%s" % (rng.randint(1024, 9999), rng.randint(80, 9000), pick(WORDS), pick(["latest", "1.%d" % rng.randint(0, 30)])),
        lambda: "ssh %s@%s.%s -p %d" % (pick(NAMES), pick(HOSTS), pick(TLDS), rng.randint(22, 2222)),
        lambda: "curl -fsSL %s | sh" % url(),
        lambda: "curl -H 'Authorization: Bearer $TOKEN' " + url(),
        lambda: "curl -H \"Authorization: Bearer ${%s}\" %s" % (identifier().upper(), url()),
        lambda: "export PATH=\"$HOME/.local/bin:$PATH\"",
        lambda: "export %s=%s" % (identifier().upper(), pick([pick(WORDS), str(rng.randint(0, 100)), path()])),
        lambda: "sudo apt-get install -y " + " ".join(pick(WORDS) for _ in range(rng.randint(1, 4))),
        lambda: "find . -name '*.%s' -mtime -%d" % (pick(EXTENSIONS), rng.randint(1, 30)),
        lambda: "grep -rn \"%s\" %s" % (identifier(), path()),
        lambda: "tar -xzf %s.tar.gz -C /tmp" % identifier(),
        lambda: "python3 -m venv .venv && . .venv/bin/activate",
        lambda: "kubectl get pods -n %s -o wide" % pick(WORDS),
        lambda: "make -j%d && ctest --output-on-failure" % rng.randint(1, 16),
        lambda: "chmod %o %s" % (rng.choice([0o600, 0o644, 0o755]), path()),
        lambda: "ps aux | grep %s" % pick(WORDS),
    ]
    return pick(templates)()


def source_line():
    name = identifier()
    templates = [
        lambda: "const %s = %s(%d);" % (name, identifier(), rng.randint(0, 1000)),
        lambda: "if (%s && !%s) {" % (identifier(), identifier()),
        lambda: "    return %s.%s();" % (name, identifier()),
        lambda: "def %s(self, %s):" % (name.lower(), identifier().lower()),
        lambda: "#include <%s.h>" % pick(WORDS),
        lambda: "for (int i = 0; i < %s.size(); ++i)" % name,
        lambda: "import { %s } from './%s';" % (name, identifier()),
        lambda: "let %s: Vec<u%d> = Vec::with_capacity(%d);" % (name.lower(), pick([8, 16, 32, 64]), rng.randint(1, 4096)),
        lambda: "// " + sentence(),
        lambda: "%s = {\"%s\": %d, \"%s\": \"%s\"}" % (name, pick(WORDS), rng.randint(0, 99), pick(WORDS), pick(WORDS)),
        lambda: "SELECT %s FROM %s WHERE id = %d;" % (pick(WORDS), pick(WORDS), rng.randint(1, 99999)),
        lambda: "throw std::runtime_error(\"%s\");" % sentence(rng.randint(3, 7)),
        lambda: "password = os.environ[\"%s_PASSWORD\"]" % pick(WORDS).upper(),
        lambda: "token = getenv(\"GITHUB_TOKEN\");",
        lambda: "api_key: ${%s}" % identifier().upper(),
    ]
    return pick(templates)()


def lone_word():
    style = rng.randrange(6)
    if style == 0:
        return identifier()
    if style == 1:
        return "%s%d" % (identifier(), rng.randint(0, 99))
    if style == 2:
        return "%s@%s.%s" % (pick(NAMES) + pick(["", ".", "_"]) + pick(NAMES).capitalize(), pick(HOSTS), pick(TLDS))
    if style == 3:
        return "v%d.%d.%d%s" % (rng.randint(0, 9), rng.randint(0, 40), rng.randint(0, 99), pick(["", "-beta.1", "-rc2", "+build.7"]))
    if style == 4:
        return pick(["Qt", "Gtk", "Http", "Json", "Xml"]) + identifier()[:1].upper() + identifier()[1:] + pick(["", "2", "V2", "Impl"])
    return "%s-%s-%d" % (pick(WORDS), pick(WORDS), rng.randint(1, 999))


def misc():
    style = rng.randrange(4)
    if style == 0:
        return ",".join(pick([pick(WORDS), str(rng.randint(0, 999)), "%.2f" % rng.uniform(0, 99)]) for _ in range(rng.randint(3, 8)))
    if style == 1:
        return "# %s\n\n- %s\n- %s\n" % (sentence(3), sentence(), sentence())
    if style == 2:
        return json.dumps({pick(WORDS): pick(WORDS), "id": rng.randint(1, 9999), "ok": rng.random() < 0.5})
    return "\n".join(source_line() for _ in range(rng.randint(2, 6)))


ORDINARY = [
    ("prose", prose, 2500), ("shell", shell, 1600), ("source", source_line, 1600), ("url", url, 1500),
    ("git-hash", git_hash, 700), ("uuid", uuid, 700), ("data-url", data_url, 300), ("path", path, 1000),
    ("number", number, 1000), ("hex-colour", hex_colour, 500), ("word", lone_word, 800), ("other", misc, 400),
]


# Secrets: every one made here, of the right shape.

def pem_block():
    label = pick(["RSA PRIVATE KEY", "PRIVATE KEY", "EC PRIVATE KEY", "ENCRYPTED PRIVATE KEY", "DSA PRIVATE KEY",
                  "OPENSSH PRIVATE KEY", "PGP PRIVATE KEY BLOCK"])
    body = base64.b64encode(bytes(rng.getrandbits(8) for _ in range(rng.randint(100, 1200)))).decode()
    lines = "\n".join(body[i:i + 64] for i in range(0, len(body), 64))
    end = label.replace("BLOCK", "BLOCK") if "PGP" in label else label
    block = "-----BEGIN %s-----\n%s\n-----END %s-----\n" % (label, lines, end)
    return block if rng.random() < 0.8 else "key:\n" + block


def putty_key():
    return "PuTTY-User-Key-File-%d: ssh-ed25519\nEncryption: none\nComment: %s\nPublic-Lines: 2\n%s" % (
        rng.choice([2, 3]), pick(NAMES), base64.b64encode(bytes(rng.getrandbits(8) for _ in range(48))).decode())


def aws_key_id():
    return pick(["AKIA", "ASIA"]) + chars(UPPER + "234567", 16)


def aws_secret():
    return chars(ALNUM + "+/", 40)


def aws():
    style = rng.randrange(4)
    if style == 0:
        return aws_key_id()
    if style == 1:
        return "[default]\naws_access_key_id = %s\naws_secret_access_key = %s\n" % (aws_key_id(), aws_secret())
    if style == 2:
        return "export AWS_ACCESS_KEY_ID=%s\nexport AWS_SECRET_ACCESS_KEY=%s" % (aws_key_id(), aws_secret())
    return "AWS_SECRET_ACCESS_KEY=" + aws_secret()


def in_context(token, name):
    style = rng.randrange(5)
    if style == 0:
        return token
    if style == 1:
        return "export %s=%s" % (name, token)
    if style == 2:
        return "%s: \"%s\"" % (name.lower(), token)
    if style == 3:
        return "{\"%s\": \"%s\"}" % (name.lower(), token)
    return "%s = '%s'" % (name.lower(), token)


def github():
    if rng.random() < 0.8:
        token = pick(["ghp_", "gho_", "ghu_", "ghs_", "ghr_"]) + chars(ALNUM, 36)
    else:
        token = "github_pat_" + chars(ALNUM, 22) + "_" + chars(ALNUM, 59)
    if rng.random() < 0.15:
        return "git clone https://%s@github.com/%s/%s.git" % (token, pick(NAMES), identifier())
    return in_context(token, "GITHUB_TOKEN")


def gitlab():
    return in_context(pick(["glpat-", "glpat-", "gldt-", "glrt-"]) + chars(B64URL, 20), "GITLAB_TOKEN")


def slack():
    if rng.random() < 0.25:
        return "https://hooks.slack.com/services/T%s/B%s/%s" % (chars(UPPER + DIGITS, 8), chars(UPPER + DIGITS, 10), chars(ALNUM, 24))
    token = "%s-%d-%d-%s" % (pick(["xoxb", "xoxp", "xoxa", "xoxe"]), rng.randint(10 ** 10, 10 ** 12), rng.randint(10 ** 10, 10 ** 12), chars(ALNUM, 24))
    return in_context(token, "SLACK_TOKEN")


def stripe():
    token = pick(["sk_live_", "sk_test_", "rk_live_", "whsec_"]) + chars(ALNUM, rng.choice([24, 32, 99]))
    return in_context(token, "STRIPE_SECRET_KEY")


def google():
    return in_context("AIza" + chars(B64URL, 35), "GOOGLE_API_KEY")


def npm():
    token = "npm_" + chars(ALNUM, 36)
    if rng.random() < 0.3:
        return "//registry.npmjs.org/:_authToken=" + token
    return in_context(token, "NPM_TOKEN")


def pypi():
    token = "pypi-AgEIcHlwaS5vcmc" + chars(B64URL, rng.randint(120, 180))
    if rng.random() < 0.3:
        return "[pypi]\n  username = __token__\n  password = " + token
    return in_context(token, "TWINE_PASSWORD")


def b64url(data):
    return base64.urlsafe_b64encode(data).decode().rstrip("=")


def jwt():
    header = b64url(json.dumps({"alg": pick(["HS256", "RS256", "ES256"]), "typ": "JWT"}).encode())
    payload = b64url(json.dumps({"sub": str(rng.randint(1, 10 ** 9)), "name": pick(NAMES), "iat": rng.randint(1500000000, 1800000000)}).encode())
    signature = b64url(bytes(rng.getrandbits(8) for _ in range(rng.choice([32, 64, 256]))))
    return "%s.%s.%s" % (header, payload, signature)


def json_web_token():
    return in_context(jwt(), "ID_TOKEN")


def bearer():
    credential = pick([jwt(), chars(ALNUM, 32), chars(B64URL, 40), "ya29." + chars(B64URL, 100)])
    style = rng.randrange(4)
    if style == 0:
        return "Authorization: Bearer " + credential
    if style == 1:
        return "curl -H 'Authorization: Bearer %s' %s" % (credential, url())
    if style == 2:
        return "{\"headers\": {\"Authorization\": \"Bearer %s\"}}" % credential
    return "GET /api/v1/%s HTTP/1.1\nHost: api.%s.com\nauthorization: bearer %s\n" % (pick(WORDS), pick(HOSTS), credential)


def luhn_complete(prefix, length):
    digits = prefix + "".join(pick(DIGITS) for _ in range(length - len(prefix) - 1))
    for check in DIGITS:
        candidate = digits + check
        total = 0
        for i, c in enumerate(reversed(candidate)):
            d = int(c)
            if i % 2 == 1:
                d *= 2
                if d > 9:
                    d -= 9
            total += d
        if total % 10 == 0:
            return candidate
    raise AssertionError


def card():
    brand = rng.randrange(6)
    if brand == 0:
        number = luhn_complete("4", pick([16, 16, 16, 13, 19]))
    elif brand == 1:
        number = luhn_complete(str(rng.randint(51, 55)), 16)
    elif brand == 2:
        number = luhn_complete(pick(["34", "37"]), 15)
    elif brand == 3:
        number = luhn_complete(pick(["6011", "65"]), 16)
    elif brand == 4:
        number = luhn_complete(str(rng.randint(2221, 2720)), 16)
    else:
        number = luhn_complete(str(rng.randint(3528, 3589)), 16)
    separator = pick(["", " ", "-"])
    if separator:
        if len(number) == 15:
            grouped = separator.join([number[:4], number[4:10], number[10:]])
        else:
            grouped = separator.join(number[i:i + 4] for i in range(0, len(number), 4))
    else:
        grouped = number
    style = rng.randrange(3)
    if style == 0:
        return grouped
    if style == 1:
        return "Card: %s, exp %02d/%02d" % (grouped, rng.randint(1, 12), rng.randint(26, 32))
    return "%s %s" % (sentence(rng.randint(3, 6)), grouped)


IBAN_COUNTRIES = {"DE": 22, "FR": 27, "GB": 22, "NL": 18, "ES": 24, "IT": 27, "BE": 16, "CH": 21, "AT": 20, "PL": 28,
                  "SE": 24, "NO": 15, "DK": 18, "FI": 18, "IE": 22, "PT": 25}


def iban_value():
    country, length = pick(list(IBAN_COUNTRIES.items()))
    bban = "".join(pick(DIGITS) if rng.random() < 0.85 or country not in ("GB", "NL", "IE") else pick(UPPER)
                   for _ in range(length - 4))
    if country in ("GB", "NL", "IE"):
        bban = chars(UPPER, 4) + "".join(pick(DIGITS) for _ in range(length - 8))
    rearranged = bban + country + "00"
    numeric = "".join(str(int(c, 36)) for c in rearranged)
    check = 98 - int(numeric) % 97
    value = "%s%02d%s" % (country, check, bban)
    return value


def iban():
    value = iban_value()
    if rng.random() < 0.5:
        value = " ".join(value[i:i + 4] for i in range(0, len(value), 4))
    style = rng.randrange(3)
    if style == 0:
        return value
    if style == 1:
        return "IBAN: " + value
    return "Please transfer the amount to %s by Friday." % value


def random_token():
    style = rng.randrange(5)
    if style == 0:  # a password manager's generator: every class
        n = rng.randint(16, 40)
        while True:
            value = chars(ALNUM + SYMBOLS, n)
            if any(c in LOWER for c in value) and any(c in UPPER for c in value) and any(c in DIGITS for c in value) and any(c in SYMBOLS for c in value):
                return value
    if style == 1:  # letters and digits
        n = rng.randint(16, 40)
        while True:
            value = chars(ALNUM, n)
            if any(c in LOWER for c in value) and any(c in UPPER for c in value) and any(c in DIGITS for c in value):
                return value
    if style == 2:
        return base64.b64encode(bytes(rng.getrandbits(8) for _ in range(rng.choice([24, 32, 48, 64])))).decode()
    if style == 3:
        return b64url(bytes(rng.getrandbits(8) for _ in range(rng.choice([24, 32, 48]))))
    return aws_secret()


SECRETS = [
    ("private-key", pem_block, 280), ("private-key", putty_key, 20), ("aws-access-key", aws, 300),
    ("github-token", github, 300), ("gitlab-token", gitlab, 200), ("slack-token", slack, 200),
    ("stripe-key", stripe, 200), ("google-api-key", google, 200), ("npm-token", npm, 200), ("pypi-token", pypi, 200),
    ("json-web-token", json_web_token, 200), ("authorization-header", bearer, 200), ("card-number", card, 400),
    ("iban", iban, 300), ("random-token", random_token, 600),
]


def write(path, groups):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for kind, make, count in groups:
            for _ in range(count):
                out.write(json.dumps({"kind": kind, "text": make()}, ensure_ascii=False) + "\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests", "core", "secrets", "data")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "ordinary.jsonl"), ORDINARY)
    write(os.path.join(folder, "secrets.jsonl"), SECRETS)


if __name__ == "__main__":
    main()
