"""The signed build: given a certificate and its key, the installer's build signs
zinpod.exe, the uninstaller and the installer (Authenticode, SHA-256). Tested with
a throwaway self-signed certificate on a copy of the program folder."""

import os
import shutil
import subprocess
import tempfile

from wine import WINDOWS_DIR, WineTestCase

INSTALLER_SCRIPT = os.environ.get("ZINPOD_INSTALLER_SCRIPT", "")
ICON = os.environ.get("ZINPOD_ICON", "")
MAKENSIS = os.environ.get("ZINPOD_MAKENSIS", "makensis")
NSIS_PLUGINS = os.environ.get("ZINPOD_NSIS_PLUGINS", "")
CMAKE = os.environ.get("ZINPOD_CMAKE", "cmake")


def verify(path, certificate):
    """What osslsigncode says of the file's signature, checked against the certificate."""
    return subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, "-in", path],
                          capture_output=True, text=True, timeout=60)


class SigningTest(WineTestCase):
    def test_the_program_the_uninstaller_and_the_installer_carry_a_sha256_signature(self):
        work = tempfile.mkdtemp(prefix="zinpod-signing-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        certificate, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=Zinpod test signing", "-addext", "extendedKeyUsage=codeSigning",
                        "-keyout", key, "-out", certificate],
                       check=True, capture_output=True, timeout=60)
        stage = os.path.join(work, "Zinpod")
        shutil.copytree(WINDOWS_DIR, stage)
        installer = os.path.join(work, "Zinpod-signed-setup.exe")
        subprocess.run([CMAKE, f"-DSTAGE={stage}", f"-DOUT={installer}", "-DVERSION=2.0.0.20",
                        f"-DICON={ICON}", f"-DMAKENSIS={MAKENSIS}", f"-DPLUGINS={NSIS_PLUGINS}",
                        f"-DSIGN_CERT={certificate}", f"-DSIGN_KEY={key}", "-P", INSTALLER_SCRIPT],
                       check=True, capture_output=True, timeout=300)

        s = self.session()
        self.assertEqual(s.wine("wine", installer, "/S", timeout=120).returncode, 0)
        uninstaller = s.c_path(r"C:\Program Files\Zinpod\uninstall.exe")
        for path in (os.path.join(stage, "zinpod.exe"), uninstaller, installer):
            with self.subTest(os.path.basename(path)):
                checked = verify(path, certificate)
                self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                self.assertIn("Message digest algorithm  : SHA256", checked.stdout)
                self.assertIn("Subject: /CN=Zinpod test signing", checked.stdout)
                self.assertIn("Signature verification: ok", checked.stdout)
        installed = s.c_path(r"C:\Program Files\Zinpod\zinpod.exe")
        self.assertEqual(verify(installed, certificate).returncode, 0, "the installer packed the signed program")


if __name__ == "__main__":
    import unittest
    unittest.main()
