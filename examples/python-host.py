#!/usr/bin/env python3
"""A host for the Quillmet agent in another language: Python 3, standard library only.

It starts `quillmet serve` on a socket of its own, creates Measure, answers every call the agent
makes on the host's context and core data object from a tiny scripted machine, and measures a
point with /NOREPORT. It prints each command line the agent posts and exits 0 when the agent
completes (1 when the agent cancels, 2 on an error). The protocol: docs/protocol.md.

The executable is $QUILLMET, else build/bin/quillmet of this checkout.

    python3 examples/python-host.py [--trace] ["POINT /NOREPORT"]

--trace prints every message on the wire to stderr ("->" to the agent, "<-" from it).
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile

CHECKOUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class AgentError(Exception):
    """An error answer from the agent."""


class Connection:
    """JSON-RPC 2.0 over the socket, one JSON text per line, in both directions. A call waits for
    its answer by reading on, and serves the agent's requests that come first."""

    def __init__(self, path, serve, trace):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.reader = self.sock.makefile("r", encoding="utf-8", newline="\n")
        self.serve = serve  # (method, params) -> result; raises AgentError to answer with an error
        self.trace = trace
        self.next_id = 0
        self.answers = {}
        self.after_answer = []  # what the host does once its answer is on its way
        self.closed = False

    def send(self, message):
        text = json.dumps(message, separators=(",", ":"))
        if self.trace:
            print("-> " + text, file=sys.stderr)
        self.sock.sendall(text.encode("utf-8") + b"\n")

    def call(self, method, params):
        self.next_id += 1
        key = self.next_id
        self.send({"jsonrpc": "2.0", "id": key, "method": method, "params": params})
        self.serve_until(lambda: key in self.answers)
        answer = self.answers.pop(key)
        if "error" in answer:
            raise AgentError(answer["error"].get("message", "error"))
        return answer.get("result")

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def serve_until(self, done):
        while not done():
            line = self.reader.readline()
            if not line:
                self.closed = True
                raise ConnectionError("the agent closed the connection")
            if self.trace:
                print("<- " + line.rstrip("\n"), file=sys.stderr)
            self.take(json.loads(line))

    def take(self, message):
        if "method" not in message:
            if message.get("id") is None:
                raise ConnectionError("the agent says: " + message["error"]["message"])
            self.answers[message["id"]] = message
            return
        try:
            result, error = self.serve(message["method"], message.get("params", {})), None
        except AgentError as failure:
            result, error = None, {"code": -32000, "message": str(failure),
                                   "data": {"number": 438, "source": "PythonHost", "description": str(failure)}}
        if "id" in message:
            answer = {"jsonrpc": "2.0", "id": message["id"]}
            answer.update({"error": error} if error else {"result": result})
            self.send(answer)
        actions, self.after_answer = self.after_answer, []
        for action in actions:
            action()


class Machine:
    """A tiny scripted CMM: every command runs at once and succeeds; each probing command (QQ)
    touches the next point of the list, a point on the part's top face; a compensation query (CP)
    says the probe touched from above. The registers are what the agent reads back."""

    POINTS = [(50.0, 20.0, 30.0)]
    POINT_CODE = 1  # the feature code S4 gives for a point

    def __init__(self):
        self.next_point = 0
        self.next_id = 0
        self.registers = {"S0": 0, "S0D": "OFF", "S7": 0.0, "s8": 0.0, "s10": 0.0, "s11": 0.0,
                          "s1": 2, "S4": 0, "MpOnLine": True, "Inches": False, "Snapshot": False,
                          "Altitude": 10.0, "Clearance": 5.0, "LimitTolerancing": False,
                          "MMCTolerancing": False, "DataAddress": 0}
        self.program = []

    def run(self, command):
        lines = command if isinstance(command, list) else [command]
        for line in lines:
            print(line)
            mnemonic = line.split(" ")[0]
            if mnemonic == "QQ":
                x, y, z = self.POINTS[self.next_point % len(self.POINTS)]
                self.next_point += 1
                self.registers.update({"S7": x, "s8": y, "s10": z, "S4": self.POINT_CODE})
            elif mnemonic == "CP":
                self.registers["S0D"] = "0,0,NPR"
        sys.stdout.flush()
        self.registers["S0"] = 0
        self.next_id += 1
        return self.next_id


class Host:
    """The host's two objects: its context ($host 1) and the core data object ($host 2)."""

    CONTEXT, CORE = 1, 2
    MACHINE_PROPERTIES = {"DCCAVAILABLE": True, "ROTARYTABLEAVAILABLE": False, "SMP400AVAILABLE": True,
                          "VERSION": 210, "PROBESKEY": ""}

    def __init__(self):
        self.machine = Machine()
        self.connection = None
        self.measure = None
        self.completed = None  # the agent's AgentComplete argument once it came

    def serve(self, method, params):
        if method == "hello" or method == "release":
            return None
        if method == "create":
            if params.get("classId") != "Dorrant.Dorrant":
                raise AgentError("cannot create " + str(params.get("classId")))
            return {"$host": self.CORE}
        if method != "invoke":
            raise AgentError("unknown method " + method)
        target = params["object"].get("$host")
        member, args = params["member"], params.get("args", [])
        value = self.context(member, args) if target == self.CONTEXT else self.core(member, params["kind"], args)
        return {"value": value, "args": args}

    def context(self, member, args):
        if member == "SessionProperty":
            return False
        if member == "MachineProperty":
            return self.MACHINE_PROPERTIES.get(str(args[0]).upper())
        if member == "Language":
            return 1033
        if member in ("UserKey", "ProgramInformationFile", "MachineKey"):
            return ""
        if member in ("HostMlbVersion", "CommonDataProcess", "CommonDataHandle"):
            return 1
        if member == "CommandPost":
            command_id = self.machine.run(args[0])
            # The completion follows the answer, as a real host's would.
            self.connection.after_answer.append(
                lambda: self.connection.notify("invoke", {"object": self.measure, "member": "CommandComplete",
                                                          "kind": "call", "args": [command_id]}))
            return command_id
        if member == "InstructionAccumulator":
            self.machine.program.append(args[0])
            return None
        if member == "AgentComplete":
            self.completed = bool(args[0])
            return None
        if member in ("CommandPostPriority", "CommandAbort", "MonitorAttach", "MonitorDetach", "MonitorEventPost"):
            if member == "MonitorEventPost" and args[0] == 9:
                print("agent error: " + " ".join(str(part) for part in args[1][:3]), file=sys.stderr)
            return None
        raise AgentError("the host has no member " + member)

    def core(self, member, kind, args):
        if member == "Initialize" or member == "Reset":
            return True
        if member == "S0D" and kind == "let":
            self.machine.registers["S0D"] = args[0]
            return None
        if member == "s":
            return 0.0
        if member == "S6A":
            return 4
        if member in self.machine.registers:
            return self.machine.registers[member]
        raise AgentError("the core data object has no member " + member)


def quillmet_program():
    program = os.environ.get("QUILLMET") or os.path.join(CHECKOUT, "build", "bin", "quillmet")
    if not os.access(program, os.X_OK):
        sys.exit("python-host: no quillmet at " + program + " (build it, or set $QUILLMET)")
    return program


def main(argv):
    trace = "--trace" in argv
    arguments = [argument for argument in argv if argument != "--trace"]
    command_string = arguments[0] if arguments else "POINT /NOREPORT"
    folder = tempfile.mkdtemp(prefix="python-host-")
    path = os.path.join(folder, "agent.sock")
    agent = subprocess.Popen([quillmet_program(), "serve", "--socket", path], stdout=subprocess.PIPE, text=True)
    try:
        said = agent.stdout.readline()
        if not said.startswith("quillmet serve: listening on "):
            sys.exit("python-host: quillmet serve did not start")
        host = Host()
        connection = Connection(path, host.serve, trace)
        host.connection = connection
        host.measure = connection.call("create", {"classId": "Quillmet.Measure"})
        started = connection.call("invoke", {"object": host.measure, "member": "Initialize", "kind": "call",
                                             "args": [{"$host": Host.CONTEXT}, command_string]})
        if not started["value"]:
            print("python-host: the agent did not start with " + command_string, file=sys.stderr)
            return 2
        connection.serve_until(lambda: host.completed is not None)
        connection.call("invoke", {"object": host.measure, "member": "Terminate", "kind": "call"})
        connection.call("release", {"object": host.measure})
        for block in host.machine.program:
            print("part program: " + " | ".join(str(line) for line in block))
        return 1 if host.completed else 0
    except (AgentError, ConnectionError, OSError) as failure:
        print("python-host: " + str(failure), file=sys.stderr)
        return 2
    finally:
        agent.terminate()
        agent.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
