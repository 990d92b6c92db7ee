"""The Windows build under Wine on the harness's private X session: a private
WINEPREFIX per session, made without network and without dialogs, a Korean font
made available to Wine, and every Wine process of that prefix ended with it."""

import os
import shutil
import subprocess
import tempfile
import time

from harness import Session, wait_for

WINDOWS_DIR = os.environ.get("ZINPOD_WINDOWS_DIR", os.path.join(os.path.dirname(__file__),
                                                                "../../build-windows/Zinpod"))
INSTALLER = os.environ.get("ZINPOD_INSTALLER", "")
# No Mono or Gecko to offer, no host menu entries or browsers started from inside.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d"
KOREAN_FONTS = ["/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"]


class WineSession(Session):
    def __enter__(self):
        super().__enter__()
        try:
            self.prefix = tempfile.mkdtemp(prefix="zinpod-wine-")
            self.env.update(WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
                            WINEDLLOVERRIDES=DLL_OVERRIDES, LANG="ko_KR.UTF-8", LC_ALL="ko_KR.UTF-8")
            self.wine("wineboot", "--init", timeout=120)
            self._add_fonts()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if getattr(self, "prefix", None):
            # Ends the wineserver of this prefix and every Windows process in it.
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        result = super().__exit__(*exc)
        if getattr(self, "prefix", None):
            shutil.rmtree(self.prefix, ignore_errors=True)
        return result

    def wine(self, *argv, timeout=60):
        return subprocess.run(argv, env=self.env, timeout=timeout, capture_output=True, text=True)

    def _add_fonts(self):
        fonts = os.path.join(self.prefix, "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        for font in KOREAN_FONTS:
            if os.path.exists(font):
                os.symlink(font, os.path.join(fonts, os.path.basename(font)))

    def c_path(self, windows_path):
        """The host path of a path on the prefix's drive C:."""
        return os.path.join(self.prefix, "drive_c", *windows_path.split("\\")[1:])
