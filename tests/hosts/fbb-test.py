#!/usr/bin/env python3
# Runs the program under the real FBB BBS (xfbbd, Debian package fbb): logs
# callers in over telnet and compares what each one receives with what the
# program writes when started directly, passed through FBB's rules.
# SPDX-License-Identifier: GPL-2.0-or-later
#
#   fbb-test.py BBSPG CASE     run one case (77 when it cannot run here)
#   fbb-test.py --list         the names of the cases
#
# xfbbd runs in a private network and PID namespace of its own, on 127.0.0.1
# only: this script starts itself again as the namespace's first process,
# and when that process ends the kernel ends xfbbd and everything else in it.
import fcntl
import os
import pty
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import tty
from dataclasses import dataclass, field

SKIP = 77
TELNET_PORT = 6300
CONTROL_PORT = 6301
CASE_SECONDS = 45  # the whole case, FBB's start and stop included
WAIT_SECONDS = 10  # any single wait for FBB
QUIET_SECONDS = 0.5  # FBB has answered when nothing more comes for this long
SETTLE_SECONDS = 0.15  # the same, once what ends its answer is there
HOLD_SECONDS = 1.0  # how long a new caller is shown to wait for a running program
HANG_UP = b'<hang-up>'  # ends what a caller received when FBB hung up
INF_RECORD = 380  # the 64-bit build's user record
INF_LANGUAGE = 109

# The BBS side of the test: configuration, FBB's own files and the callers.
FBB_CONF = """\
version = FBB7.0.12
callsign = N0BBS.#LOC.USA.NOAM
ssid = 1
qraloc = JN03QL
city = Nowhere
name = Sysop
sysop = N0SYS
data = {root}/data
config = {root}/config
messages = {root}/msg
compressed = {root}/cmp
fbbdos = *,*,{root}/dos,*,*,*,*,*
yapp = {root}/yapp
docs = {root}/docs
pg = {root}/pg
fdir = {root}/fdir
sdir = {root}/sdir
tdir = {root}/tdir
import = {root}/msg/mail.in
"""

PORT_SYS = """\
# test
  1      1
#Com Interface Address Port
 1   9    127.0.0.1   {port}
#TNC NbCh Com MultCh   Pacln Maxfr NbFwd MxBloc M/P-Fwd  Mode  Freq
  0   0    0   0        0     0     0     0      00/01   ----  File-fwd.
  1   4    1   0        250   2     1     10     00/60   TUY   Telnet
"""

FBB_CONFIG_FILES = ['bbs.sys', 'langue.sys', 'redist.sys', 'reject.sys',
                    'swapp.sys', 'themes.sys']
# Not the sample's cron.sys: it turns paging the sysop on at some hours of
# the week, and a "T" that the program relays then waits for the sysop in
# place of saying that the sysop is not available.
CRON_SYS = b'TALK NO\nBIP NO\n'
FBB_FOLDERS = ['data/log', 'data/oldmail', 'data/sat', 'data/wp', 'config', 'dos', 'yapp',
               'docs', 'pg', 'fdir', 'sdir', 'tdir'] + \
    ['msg/mail%d' % n for n in range(10)] + ['cmp/mail%d' % n for n in range(10)]


def dos(text):
    """The lines of TEXT with CR LF line ends, as the program's files need them."""
    return text.replace(b'\n', b'\r\n')


EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                        'examples')


def example(name):
    """The bytes of a file of the shipped examples, as a sysop copies it."""
    with open(os.path.join(EXAMPLES, name), 'rb') as f:
        return f.read()


# The program folder, as a sysop sets it up: the program under several
# lower-case names, each with its own files (upper- and lower-case
# extensions), the folders relative to the program folder.
PG_FILES = {
    'info.CFG': dos(b"""\
# info: a welcome text in the caller's language
../data/
./
1
0
# CALL  ACTION ENDOPTION TEXT
N0TXT   1      1         Closed for you today, $$5 a day.
N0SUB   0      0         greet.sh
N0CMD   2      0         V,&1
N0WAIT  0      0         wait.sh
-----
"""),
    'info.TXT': dos(b"""\
@@ 1
Welcome, $U!
Prices in $$ and %%.
@@ 2
Bienvenue, \xff.
@@ @@
Welcome (no text in your language yet).
"""),
    'greet.sh': b'#!/bin/sh\necho "Hello $1, call $2"\n[ "$2" = 0 ] && exit 1\nexit 0\n',
    # Runs until the test makes the file "go" (for 5 s at most).
    'wait.sh': b'#!/bin/sh\n: >waiting\n'
               b'i=0; while [ ! -e go ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done\n'
               b'if [ -e go ]; then echo "Went on."; else echo "Gave up waiting."; fi\n',
    'news.cfg': dos(b'../data/\n./\n2\n0\n-----\n'),
    'news.cmd': dos(b'V,T\nPG &1\n'),
    # The relay example as shipped, copied in under a lower-case name.
    'relay.CFG': example('relay/RELAY.CFG'),
    'relay.CMD': example('relay/RELAY.CMD'),
    'long.CFG': dos(b'../data/\n./\n2\n0\n-----\n'),
    # 100 bytes a line once FBB has dropped the CRs.
    'long.CMD': dos(b''.join((b'T line %d' % n).ljust(99) + b'\n' for n in range(1, 6))),
    'bye.cfg': dos(b'../data/\n./\n1\n1\n-----\n'),
    'bye.TXT': dos(b'@@ @@\nGoodbye from the BBS.\n'),
    'nosec.CFG': dos(b'../data/\n./\n1\n0\n-----\n'),
    'lfcfg.CFG': b'../data/\n./\n1\n0\n-----\n',
}
PG_LINKS = ['info', 'long', 'bye', 'nosec', 'lfcfg', 'relay']
PG_COPIES = ['news']
PG_SCRIPTS = ['greet.sh', 'wait.sh']


@dataclass
class Step:
    typed: str  # the line the caller types at FBB's prompt
    output: bytes  # what the program writes, started directly
    status: int
    meanwhile: object = None  # done while FBB runs the program: meanwhile(root)


def another_caller_waits(root):
    """While the program runs, FBB greets no new caller; it does when the
    program has ended."""
    deadline = time.monotonic() + WAIT_SECONDS
    while not os.path.exists(os.path.join(root, 'pg', 'waiting')):
        check(time.monotonic() < deadline, 'the sub-program did not start')
        time.sleep(0.05)
    other = socket.create_connection(('127.0.0.1', TELNET_PORT), timeout=WAIT_SECONDS)
    other.settimeout(HOLD_SECONDS)
    try:
        greeted = other.recv(4096)
    except socket.timeout:
        greeted = b''
    check(not greeted, 'FBB greeted a new caller while the program ran: %r' % greeted)
    write(os.path.join(root, 'pg', 'go'), b'')
    greeting = receive(other, lambda r: r.endswith(b'Callsign : '), quiet=0.1)
    check(greeting.endswith(b'Callsign : '), 'FBB never greeted the new caller: %r' % greeting)
    other.close()
    print('  a new caller got no greeting for %.1f s while the program ran, then got it' %
          HOLD_SECONDS)


@dataclass
class Case:
    caller: str
    steps: list
    language: int = 0  # the caller's language in inf.sys, 0 = FBB's first
    before: list = field(default_factory=list)  # callers who log in first
    made: list = field(default_factory=list)  # bbspg-new's words for a PG it makes first


# A PG made by bbspg-new in the test's FBB setup, as a sysop makes one
# before FBB's first start; its section text holds one section for each
# language of FBB's langue.sys (ENGLISH 1, FRANCAIS 2).
MADE_SECTION = ['--section', 'first']
MADE_EXCEPT = ['--section', '--except', 'N0EXC', 'first']
MADE_RELAY = ['--relay', 'relays']


CASES = {
    # The caller's language is byte 109 of the caller's 380-byte record; the
    # French caller's is the second record, which read as a 360-byte record
    # would not begin with the caller's callsign. The caller types the name
    # in upper case: FBB runs ./info.
    'runmode1_english': Case('N0ABC', [
        Step('PG INFO', b'Welcome, $U!\r\nPrices in $$ and %%.\r\n', 0)]),
    'runmode1_french': Case('F1ABC', [
        Step('PG info', b'Bienvenue, \xff.\r\n', 0)], language=1, before=['N0ABC']),
    'runmode2_commands': Case('N0ABC', [
        Step('PG news info', b'V\n\rT\r\nPG info\r\n', 3)]),
    # Its commands list messages and leave the caller at the prompt.
    'relay_example': Case('N0ABC', [
        Step('PG relay N0ABC 10', b'L< N0ABC\r\nLL 10\n\rLM\r\n', 3)]),
    # A section display and a relay made by bbspg-new: the caller's section,
    # the exception's line, the relay's command run and the caller still
    # connected; its --remove then leaves the program folder as it was.
    'made_section_english': Case('N0ABC', [
        Step('PG FIRST', b'Welcome to the BBS (ENGLISH).\r\n'
             b'This is section 1: edit it for your callers.\r\n', 0)], made=MADE_SECTION),
    'made_section_french': Case('F1ABC', [
        Step('PG first', b'Welcome to the BBS (FRANCAIS).\r\n'
             b'This is section 2: edit it for your callers.\r\n', 0)],
        language=1, before=['N0ABC'], made=MADE_SECTION),
    'made_exception': Case('N0EXC', [
        Step('PG first', b'A text of its own for you: the sysop edits it in first.CFG\r\n', 0)],
        made=MADE_EXCEPT),
    'made_relay': Case('N0ABC', [
        Step('PG relays', b'L\r\n', 3)], made=MADE_RELAY),
    'runmode2_over_300_bytes': Case('N0ABC', [
        Step('PG long', PG_FILES['long.CMD'], 3)]),
    'exception_text': Case('N0TXT', [
        Step('PG info', b'Closed for you today, $$5 a day.\r\n', 1),
        Step('more words', b'Closed for you today, $$5 a day.\r\n', 1),
        Step('and more', b'Closed for you today, $$5 a day.\r\n', 1)]),
    'exception_subprogram': Case('N0SUB', [
        Step('PG info', b'Hello N0SUB-0, call 0\n', 1),
        Step('again', b'Hello N0SUB-0, call 1\n', 0)]),
    'subprogram_holds_fbb': Case('N0WAIT', [
        Step('PG info', b'Went on.\n', 0, meanwhile=another_caller_waits)]),
    'exception_command': Case('N0CMD', [
        Step('PG info T', b'V\n\rT\r\n', 3)]),
    'endoption_hangup': Case('N0ABC', [
        Step('PG bye', b'Goodbye from the BBS.\r\n', 2)]),
    'missing_section_text': Case('N0ABC', [
        Step('PG nosec', b'Runtime error 002 at 0003:0001.\r\n', 2)]),
    'lf_only_configuration': Case('N0ABC', [
        Step('PG lfcfg', b'Error in configuration file !!!\r\n'
             b'Parameter number 2 has been set to 0 but it can really only be set to 1 or 2\r\n',
             0)]),
}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- What FBB does with a PG's output ------------------------------------

def fbb_display(output, callsign):
    """The bytes a telnet caller gets for OUTPUT: every CR dropped, each LF
    sent as CR LF, FBB's $ and % macros expanded (only those the cases
    use), 0xFF doubled."""
    text = output.replace(b'\r', b'')
    shown = bytearray()
    i = 0
    while i < len(text):
        c = text[i:i + 1]
        pair = text[i:i + 2]
        if c == b'\n':
            shown += b'\r\n'
        elif c == b'\xff':
            shown += b'\xff\xff'
        elif pair in (b'$$', b'%%'):
            shown += c
            i += 1
        elif pair == b'$U':
            shown += callsign.encode()
            i += 1
        elif c == b'$' or (c == b'%' and pair[1:].isalpha()):
            raise Failure('the test knows no FBB macro %r' % pair)
        else:
            shown += c
        i += 1
    return bytes(shown)


def fbb_commands(output):
    """FBB's split of a status 3 output: the lines of its first 300 bytes,
    every CR dropped, which FBB runs as commands, and the rest, which it
    shows to the caller."""
    text = output.replace(b'\r', b'')
    commands, rest = text[:300], text[300:]
    check(not rest or commands.endswith(b'\n'),
          'a case cut at 300 bytes inside a line is left out here')
    return commands.split(b'\n')[:-1], rest


# ---- The telnet caller ---------------------------------------------------

def receive(sock, done, quiet=QUIET_SECONDS):
    """What FBB sends until done(received) holds and nothing more comes for
    QUIET seconds, or until it hangs up (HANG_UP then ends it)."""
    received = b''
    deadline = time.monotonic() + WAIT_SECONDS
    last = time.monotonic()
    while True:
        now = time.monotonic()
        if done(received) and now - last >= quiet:
            return received
        check(now < deadline, 'FBB sent no more within %d s after %r' %
              (WAIT_SECONDS, received[-200:]))
        sock.settimeout(0.05)
        try:
            data = sock.recv(4096)
        except socket.timeout:
            continue
        if not data:
            return received + HANG_UP
        received += data
        last = time.monotonic()


def send(sock, line):
    sock.sendall(line.encode() + b'\r\n')


def log_in(callsign):
    """Connects as CALLSIGN and answers the questions FBB asks a new caller.
    Returns the socket and the caller's prompt (FBB's answer to an empty line)."""
    sock = socket.create_connection(('127.0.0.1', TELNET_PORT), timeout=WAIT_SECONDS)
    greeting = receive(sock, lambda r: r.endswith(b'Callsign : '), quiet=0.1)
    check(not greeting.endswith(HANG_UP), 'FBB hung up at the greeting')
    send(sock, callsign)
    for _ in range(8):
        answer = receive(sock, lambda r: r.endswith(b':') or r.endswith(b'>\r\n'), quiet=0.1)
        check(not answer.endswith(HANG_UP), 'FBB hung up the new caller: %r' % answer)
        if answer.endswith(b'>\r\n'):
            send(sock, '')
            return sock, receive(sock, lambda r: r.endswith(b'>\r\n'), SETTLE_SECONDS)
        question = answer.rsplit(b'\n', 1)[-1]
        send(sock, 'N0BBS' if b'BBS' in question else 'Ann')
    raise Failure('FBB kept asking %s questions' % callsign)


def log_out(sock):
    send(sock, 'B')
    receive(sock, lambda r: False)
    sock.close()


# ---- FBB's own records: inf.sys and the PGs it ran -----------------------

def user_record(root, callsign):
    """The number and the language of CALLSIGN's record in FBB's inf.sys."""
    with open(os.path.join(root, 'data', 'inf.sys'), 'rb') as f:
        users = f.read()
    check(len(users) % INF_RECORD == 0,
          'inf.sys holds %d bytes, no whole number of %d-byte records' % (len(users), INF_RECORD))
    key = callsign.encode().ljust(7, b'\0')[:7]
    for number in range(len(users) // INF_RECORD):
        record = users[number * INF_RECORD:(number + 1) * INF_RECORD]
        if record[:7] == key:
            return number, record[INF_LANGUAGE]
    raise Failure('%s has no record in inf.sys' % callsign)


PG_EVENT = re.compile(rb'Debug: command = \{cd (\S+) ; (\./\S+) (.*?) </dev/null >\S+\}\n|'
                      rb'Debug: exit code = (-?\d+)\n', re.S)


def pg_runs(root):
    """The PGs in FBB's program folder that it has run to their end so far:
    (folder, program, arguments, status)."""
    pg = os.path.join(root, 'pg').encode()
    runs, started = [], None
    for event in PG_EVENT.finditer(read(os.path.join(root, 'out.log'))):
        folder, program, arguments, status = event.groups()
        if status is None:
            started = (folder, program, re.split(rb'[ \t\n]+', arguments.strip(b' \t\n')))
        elif started:
            if started[0].rstrip(b'/') == pg:
                runs.append(started + (int(status),))
            started = None
    return runs


def wait_for_runs(root, count):
    deadline = time.monotonic() + WAIT_SECONDS
    while len(pg_runs(root)) < count:
        check(time.monotonic() < deadline, 'FBB started no PG within %d s' % WAIT_SECONDS)
        time.sleep(0.05)
    return pg_runs(root)


def run_directly(folder, program, arguments):
    """The program started by hand with FBB's arguments: its output and status."""
    run = subprocess.run([program] + arguments, cwd=folder, env={'PATH': '/usr/bin:/bin'},
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=WAIT_SECONDS)
    return run.stdout, run.returncode


# ---- One case ------------------------------------------------------------

def set_up(root, bbspg):
    for folder in FBB_FOLDERS:
        os.makedirs(os.path.join(root, folder))
    config = os.path.join(root, 'config')
    for name in FBB_CONFIG_FILES:
        shutil.copy(os.path.join('/etc/ax25/fbb', name), config)
    shutil.copytree('/etc/ax25/fbb/lang', os.path.join(config, 'lang'))
    write(os.path.join(config, 'cron.sys'), CRON_SYS)
    write(os.path.join(config, 'forward.sys'), b'# no forwarding\n')
    write(os.path.join(config, 'passwd.sys'), b'127.0.0.1 +\n')
    write(os.path.join(config, 'port.sys'), PORT_SYS.format(port=TELNET_PORT).encode())
    write(os.path.join(root, 'fbb.conf'), FBB_CONF.format(root=root).encode())
    write(os.path.join(root, 'yes'), b'y\n' * 1000)
    pg = os.path.join(root, 'pg')
    for name, content in PG_FILES.items():
        write(os.path.join(pg, name), content)
    for name in PG_SCRIPTS:
        os.chmod(os.path.join(pg, name), 0o755)
    for name in PG_LINKS:
        os.symlink(bbspg, os.path.join(pg, name))
    for name in PG_COPIES:
        shutil.copy(bbspg, os.path.join(pg, name))


def folder_state(folder):
    """Each name in FOLDER with its bytes, or where it is a link, where it leads."""
    state = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        state[name] = ('link', os.readlink(path)) if os.path.islink(path) else read(path)
    return state


def bbspg_new(root, words):
    """bbspg-new on the test's fbb.conf: its output, after a status 0."""
    run = subprocess.run([os.environ['BBSPG_NEW'], '--fbb-conf',
                          os.path.join(root, 'fbb.conf')] + words,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=WAIT_SECONDS)
    output = run.stdout.decode(errors='replace')
    check(run.returncode == 0, 'bbspg-new %s ended with %d:\n%s' %
          (' '.join(words), run.returncode, output))
    return output


def make_pg(root, words):
    """bbspg-new makes the case's PG; returns the program folder as it was."""
    before = folder_state(os.path.join(root, 'pg'))
    print('bbspg-new %s:\n%s' % (' '.join(words), bbspg_new(root, words)))
    return before


def remove_pg(root, words, before):
    """bbspg-new --remove must leave the program folder as it was before it made the PG."""
    bbspg_new(root, ['--remove'] + words)
    after = folder_state(os.path.join(root, 'pg'))
    check(after == before, 'after bbspg-new --remove the program folder differs in %s' %
          sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n)))
    print('bbspg-new --remove %s left the program folder as it was' % ' '.join(words))


def write(path, content):
    with open(path, 'wb') as f:
        f.write(content)


def start_fbb(root, xfbbd):
    """xfbbd in its data folder, answering yes to its questions, with its
    standard output on a terminal of the test's, so that each "Debug:" line
    comes as the PG ends (into a file xfbbd holds its output back); the
    lines are copied into out.log."""
    master, terminal = pty.openpty()
    tty.setraw(terminal)
    with open(os.path.join(root, 'yes'), 'rb') as answers, \
            open(os.path.join(root, 'err.log'), 'wb') as err:
        fbb = subprocess.Popen([xfbbd, '-v', '-p', str(CONTROL_PORT)],
                               cwd=os.path.join(root, 'data'), stdin=answers, stdout=terminal,
                               stderr=err, env={'PATH': '/usr/bin:/bin',
                                                'FBBCONF': os.path.join(root, 'fbb.conf')})
    os.close(terminal)
    copier = threading.Thread(target=copy_output, args=(master, os.path.join(root, 'out.log')),
                              daemon=True)
    copier.start()
    deadline = time.monotonic() + WAIT_SECONDS
    while b'ready and running' not in read(os.path.join(root, 'err.log')):
        check(fbb.poll() is None, 'xfbbd ended at its start:\n' + tail(root, 'err.log'))
        check(time.monotonic() < deadline, 'xfbbd not up within %d s:\n%s' %
              (WAIT_SECONDS, tail(root, 'err.log')))
        time.sleep(0.05)
    return fbb, copier


def copy_output(master, path):
    with open(path, 'wb') as out:
        while True:
            try:
                data = os.read(master, 4096)
            except OSError:  # EIO: xfbbd has ended
                data = b''
            if not data:
                break
            out.write(data)
            out.flush()
    os.close(master)


def stop_fbb(fbb, copier):
    fbb.terminate()
    try:
        fbb.wait(5)
    except subprocess.TimeoutExpired:
        fbb.kill()
        fbb.wait()
    copier.join(2)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def tail(root, name, lines=20):
    return b'\n'.join(read(os.path.join(root, name)).splitlines()[-lines:]).decode('latin-1')


def run_case(name, root):
    case = CASES[name]
    for other in case.before:
        sock, _ = log_in(other)
        log_out(sock)
    sock, prompt = log_in(case.caller)
    record, language = user_record(root, case.caller)
    check(language == case.language, '%s has language %d in inf.sys, not %d' %
          (case.caller, language, case.language))
    print('%s logged in: record %d of inf.sys (%d-byte records), language %d' %
          (case.caller, record, INF_RECORD, language))
    caller = Caller(sock, case.caller, record, prompt)
    level = 0
    for step in case.steps:
        status = run_step(root, caller, step, level)
        level = level + 1 if status == 1 else 0
    sock.close()


@dataclass
class Caller:
    sock: socket.socket
    callsign: str
    record: int  # in inf.sys
    prompt: bytes  # FBB's answer to an empty line


def run_step(root, caller, step, level):
    """The caller types the step's line and FBB runs the program. Started
    directly with FBB's arguments, the program must write the step's output
    with the step's status, the same status as under FBB, and the caller
    must receive what FBB's rules make of that output and status: 0 the
    prompt, 1 nothing more (the next line calls the program again), 2 the
    hang-up, 3 the answers to the lines run as commands, as the caller gets
    them when typing those lines, after what lay beyond their 300 bytes, and
    the caller still connected."""
    runs_before = len(pg_runs(root))
    send(caller.sock, step.typed)
    if step.meanwhile:
        step.meanwhile(root)
    folder, program, arguments, status = wait_for_runs(root, runs_before + 1)[runs_before]
    print('%r: FBB ran %s %s, status %d' %
          (step.typed, program.decode(), b' '.join(arguments).decode('latin-1'), status))
    check_arguments(arguments, caller, level, step.typed)
    output, direct_status = run_directly(folder, program, arguments)
    check((output, direct_status) == (step.output, step.status),
          'started directly the program wrote %r with status %d, not %r with status %d' %
          (output, direct_status, step.output, step.status))
    check(status == direct_status, 'under FBB the status was %d, directly %d' %
          (status, direct_status))

    if status == 3:
        commands, rest = fbb_commands(output)
        print('  FBB runs as commands: %s' % ' | '.join(c.decode('latin-1') for c in commands))
        received = receive(caller.sock, lambda r: r.endswith(caller.prompt) and
                           r.count(caller.prompt) >= len(commands), SETTLE_SECONDS)
        check(not received.endswith(HANG_UP),
              'FBB hung up the caller when it ran the commands: %r' % received)
        expected = fbb_display(rest, caller.callsign)
        for command in commands:
            send(caller.sock, command.decode('latin-1'))
            expected += receive(caller.sock, lambda r: r.endswith(caller.prompt), SETTLE_SECONDS)
    else:
        expected = fbb_display(output, caller.callsign) + \
            {0: caller.prompt, 1: b'', 2: HANG_UP}[status]
        received = receive(caller.sock, lambda r: len(r) >= len(expected),
                           SETTLE_SECONDS if status != 1 else QUIET_SECONDS)
    check(received == expected, 'the caller received\n  %r\nnot\n  %r' % (received, expected))
    print('  the caller received %r' % received)
    return status


def check_arguments(arguments, caller, level, typed):
    """FBB's arguments: CALL-SSID LEVEL FLAGS RECORD and the caller's words
    (after the first call each typed line brings its CR along)."""
    words = typed.split()[2:] if typed.upper().startswith('PG ') else typed.split()
    given = [a.rstrip(b'\r') for a in arguments[4:]]
    check(arguments[:2] == [caller.callsign.encode() + b'-0', b'%d' % level] and
          arguments[3:4] == [b'%d' % caller.record] and
          [a for a in given if a] == [w.encode() for w in words],
          'FBB passed %r, not %s-0 %d FLAGS %d %s' %
          (arguments, caller.callsign, level, caller.record, ' '.join(words)))


# ---- The namespace -------------------------------------------------------

def bring_up_loopback():
    SIOCGIFFLAGS, SIOCSIFFLAGS, IFF_UP = 0x8913, 0x8914, 0x1
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        request = struct.pack('16sH22x', b'lo', 0)
        flags = struct.unpack('16sH22x', fcntl.ioctl(s, SIOCGIFFLAGS, request))[1]
        fcntl.ioctl(s, SIOCSIFFLAGS, struct.pack('16sH22x', b'lo', flags | IFF_UP))


def inside(bbspg, xfbbd, name):
    """The case, as the namespace's first process."""
    def stop(signum, frame):
        if signum == signal.SIGALRM:
            raise Failure('the case took more than %d s' % CASE_SECONDS)
        raise Failure('stopped by signal %d' % signum)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM):
        signal.signal(signum, stop)
    signal.alarm(CASE_SECONDS)
    interfaces = [n for _, n in socket.if_nameindex()]
    if interfaces != ['lo']:
        print('FAIL: the namespace has the interfaces %s, not lo alone' % interfaces)
        return 1
    bring_up_loopback()
    # FBB keeps its paths in 80-byte fields: a short folder.
    root = tempfile.mkdtemp(prefix='fbb', dir='/tmp')
    fbb = None
    try:
        set_up(root, bbspg)
        made = CASES[name].made
        before = make_pg(root, made) if made else None
        fbb = start_fbb(root, xfbbd)
        run_case(name, root)
        if made:
            remove_pg(root, made, before)
        print('PASS: %s' % name)
        return 0
    except (Failure, OSError, subprocess.SubprocessError) as e:
        print('FAIL: %s: %s' % (name, e))
        if os.path.exists(os.path.join(root, 'out.log')):
            print('--- the PGs FBB ran:')
            for folder, program, arguments, status in pg_runs(root):
                print('%s %s -> %d' % (program.decode(), arguments, status))
            print('--- xfbbd, the end of its standard error:\n' + tail(root, 'err.log'))
        return 1
    finally:
        signal.alarm(0)
        if fbb:
            stop_fbb(*fbb)
        shutil.rmtree(root, ignore_errors=True)


def find_xfbbd():
    path = os.environ.get('PATH', '') + ':/usr/sbin:/sbin:/usr/bin:/bin'
    return shutil.which('xfbbd', path=path)


UNSHARE = ['unshare', '--net', '--pid', '--fork', '--kill-child=SIGTERM', '--mount-proc']


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(CASES))
        return 0
    if len(argv) == 5 and argv[1] == '--inside':
        return inside(argv[2], argv[3], argv[4])
    if len(argv) != 3 or argv[2] not in CASES:
        print('usage: fbb-test.py BBSPG CASE | --list; CASE is one of: ' + ', '.join(CASES))
        return 2
    bbspg, name = os.path.abspath(argv[1]), argv[2]
    xfbbd = find_xfbbd()
    if not xfbbd:
        print('SKIP: xfbbd is not installed (Debian 12: apt-get install fbb; Debian 13 has no '
              'fbb package: FBB built from its own source, with xfbbd on the PATH)')
        return SKIP
    if CASES[name].made and not os.environ.get('BBSPG_NEW'):
        print('SKIP: BBSPG_NEW does not name a bbspg-new (a native build sets it)')
        return SKIP
    if not shutil.which('unshare'):
        print('SKIP: unshare (util-linux) is not installed')
        return SKIP
    trial = subprocess.run(UNSHARE + ['true'], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, timeout=WAIT_SECONDS)
    if trial.returncode != 0:
        why = 'not root' if os.geteuid() != 0 else 'unshare fails'
        print('SKIP: no private network and PID namespace for xfbbd can be made (%s: %s)' %
              (why, trial.stderr.decode(errors='replace').strip()))
        return SKIP
    sys.stdout.flush()
    # unshare becomes this test's process: when it is killed, the namespace's
    # first process gets SIGTERM and the namespace ends with it.
    os.execvp('unshare', UNSHARE + [sys.executable, os.path.abspath(__file__), '--inside',
                                    bbspg, xfbbd, name])


if __name__ == '__main__':
    sys.exit(main(sys.argv))
