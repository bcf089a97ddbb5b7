#!/usr/bin/env python3
"""Runs the Windows port test under Wine with the far ends it needs, held from the Linux side:

  COM9  a pseudo-terminal: Wine's dosdevices/com9 names its terminal side, and what reaches the
        other side is appended to com.bin
  LPT9  a FIFO: dosdevices/lpt9 names it, and what is written to it is appended to lpt.bin
  COM8, LPT8  the same, read by nobody: printers that stopped taking bytes
  a raw CUPS queue (Comercial-etq-teste on the server in CUPS_SERVER, or the local one) whose device
        is socket://127.0.0.1:ETQ_TESTE_PORTA_FILA_WINE, a port the test listens on

The test program reads the .bin files (through Wine's Z: drive) to compare what arrived.
Usage: portas-windows.py <etq-portas-windows-test.exe> [gtest arguments]
Needs WINEPREFIX; WINE (default "wine") names the loader.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import threading
import time

# Named as shops name theirs, beginning like a serial port: an installed printer's name is a
# queue whatever it starts with.
FILA = "Comercial-etq-teste"


def ler_para(fd, arquivo, parar):
    """Appends what `fd` gives to `arquivo` until `parar` is set and nothing more comes."""
    with open(arquivo, "ab", buffering=0) as saida:
        while True:
            prontos, _, _ = select.select([fd], [], [], 0.05)
            dados = b""
            if prontos:
                try:
                    dados = os.read(fd, 65536)
                except BlockingIOError:
                    dados = b""
                except OSError:
                    dados = b""
            if dados:
                saida.write(dados)
            elif parar.is_set():
                return
            else:
                time.sleep(0.02)  # a FIFO without a writer reads as end of file at once


def ligar(dosdevices, nome, alvo):
    link = os.path.join(dosdevices, nome)
    if os.path.islink(link) or os.path.exists(link):
        os.unlink(link)
    os.symlink(alvo, link)
    return link


def fila_de_teste(porta):
    """Creates the raw queue on the CUPS server when it can; returns its name or None."""
    if shutil.which("lpadmin") is None:
        return None
    subprocess.run(["lpadmin", "-p", FILA, "-E", "-v", f"socket://127.0.0.1:{porta}"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    ok = subprocess.run(["lpstat", "-v", FILA], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL, timeout=30).returncode == 0
    # A job an earlier run left waiting would reach the listener before this run's.
    if ok and shutil.which("cancel"):
        subprocess.run(["cancel", "-a", FILA], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
    return FILA if ok else None


def linha_serial(terminal):
    """What the serial port left on the line, as "9600 8N1 raw" when it is that; checked here
    because only the Linux side can read the terminal's settings."""
    iflag, oflag, cflag, lflag, ispeed, ospeed, _ = termios.tcgetattr(terminal)
    erros = []
    if ispeed != termios.B9600 or ospeed != termios.B9600:
        erros.append("not 9600 baud")
    if cflag & termios.CSIZE != termios.CS8 or cflag & (termios.PARENB | termios.CSTOPB):
        erros.append("not 8N1")
    if cflag & termios.CRTSCTS or iflag & (termios.IXON | termios.IXOFF):
        erros.append("flow control on")
    if oflag & termios.OPOST or iflag & (termios.ICRNL | termios.INLCR | termios.ISTRIP) or \
            lflag & (termios.ICANON | termios.ECHO | termios.ISIG):
        erros.append("not raw")
    return erros


def windows(caminho):
    return "Z:" + caminho


def main():
    if len(sys.argv) < 2 or "WINEPREFIX" not in os.environ:
        print("usage: WINEPREFIX=<a Wine prefix of the tests> portas-windows.py <test.exe> [args]",
              file=sys.stderr)
        return 2
    exe, argumentos = sys.argv[1], sys.argv[2:]
    dosdevices = os.path.join(os.environ["WINEPREFIX"], "dosdevices")
    if not os.path.isdir(dosdevices):
        print(f"{dosdevices} does not exist: run wineboot -i first", file=sys.stderr)
        return 2
    pasta = tempfile.mkdtemp(prefix="etq-portas-wine-")
    parar = threading.Event()
    leitores, links = [], []
    try:
        # The serial line: the terminal side stays open here too, so the far side never reads
        # end of file between the test's jobs.
        mestre, terminal = os.openpty()
        links.append(ligar(dosdevices, "com9", os.ttyname(terminal)))
        com = os.path.join(pasta, "com.bin")
        leitores.append(threading.Thread(target=ler_para, args=(mestre, com, parar)))

        fifo = os.path.join(pasta, "lpt9")
        os.mkfifo(fifo, 0o600)
        leitor_fifo = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        links.append(ligar(dosdevices, "lpt9", fifo))
        lpt = os.path.join(pasta, "lpt.bin")
        leitores.append(threading.Thread(target=ler_para, args=(leitor_fifo, lpt, parar)))

        # Printers that stopped: a line and a FIFO that nobody reads.
        _, terminal_parado = os.openpty()
        links.append(ligar(dosdevices, "com8", os.ttyname(terminal_parado)))
        fifo_parado = os.path.join(pasta, "lpt8")
        os.mkfifo(fifo_parado, 0o600)
        os.open(fifo_parado, os.O_RDONLY | os.O_NONBLOCK)
        links.append(ligar(dosdevices, "lpt8", fifo_parado))

        for nome in (com, lpt):
            open(nome, "wb").close()
        for t in leitores:
            t.start()

        ambiente = dict(os.environ)
        ambiente.update({
            "ETQ_TESTE_COM": "COM9",
            "ETQ_TESTE_CAPTURA_COM": windows(com),
            "ETQ_TESTE_LPT": "LPT9",
            "ETQ_TESTE_PARADAS": "COM8 LPT8",
            "ETQ_TESTE_CAPTURA_LPT": windows(lpt),
            "ETQ_TESTE_DADOS": windows(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                    "..", "data")),
            "ETQ_TESTE_PASTA": windows(pasta),
        })
        porta = ambiente.setdefault("ETQ_TESTE_PORTA_FILA_WINE", "9119")
        fila = fila_de_teste(porta)
        if fila:
            ambiente["ETQ_TESTE_FILA_WINE"] = fila
        else:
            print(f"note: no CUPS queue {FILA} (is cupsd running? CUPS_SERVER?): the spooler "
                  "test is skipped", file=sys.stderr)
        wine = os.environ.get("WINE", "wine")
        # The server opens the serial line for the test and so gets it as its terminal: when
        # the line closes here it is hung up and dumps its state. Started here, its output goes
        # nowhere (when one runs already, this one just leaves).
        servidor = shutil.which(os.environ.get("WINESERVER", "wineserver"))
        if servidor:
            subprocess.run([servidor], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=60)
        # Wine's own services (services.exe, winedevice, rpcss...) started by the test would
        # inherit its output, and under a server kept running (wineserver -p) they never end:
        # whoever reads that output (ctest) would wait for them forever. Started here, they hold
        # nothing of ours; when they run already, this only ends.
        subprocess.run([wine, "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ambiente,
                       timeout=120)
        resultado = subprocess.run([wine, exe] + argumentos, env=ambiente, timeout=900).returncode
        if os.path.getsize(com) > 0:
            erros = linha_serial(terminal)
            if erros:
                print("COM9 was left " + ", ".join(erros), file=sys.stderr)
                return resultado or 1
        return resultado
    finally:
        parar.set()
        for t in leitores:
            t.join(timeout=5)
        for link in links:
            if os.path.islink(link):
                os.unlink(link)
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
