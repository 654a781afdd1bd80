"""Prints what Windows reads from a program's resources: its version and its manifest.

Run as: /usr/bin/python3 pe-report.py PROGRAM.exe (needs Debian's python3-pefile)."""
import sys
import xml.etree.ElementTree as ET

import pefile

RT_MANIFEST = 24
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"


def version(pe):
    fixed = pe.VS_FIXEDFILEINFO[0]
    for name in ("FileVersion", "ProductVersion"):
        ms, ls = getattr(fixed, name + "MS"), getattr(fixed, name + "LS")
        print(f"fixed {name} {ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
    print(f"fixed FileType {fixed.FileType}")
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            print(f"strings {table.LangID.decode()}")
            for key, value in sorted(table.entries.items()):
                print(f"  {key.decode()}: {value.decode()}")
        for var in getattr(info, "Var", []):
            for key, value in var.entry.items():
                print(f"var {key.decode()}: {value}")


def manifests(pe):
    found = []
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        for res in kind.directory.entries:
            for lang in res.directory.entries:
                rva, size = lang.data.struct.OffsetToData, lang.data.struct.Size
                found.append((res.id, pe.get_data(rva, size)))
    return found


def manifest(pe):
    found = manifests(pe)
    print(f"manifests {[res for res, _ in found]}")
    for _, data in found:
        root = ET.fromstring(data)
        for level in root.iter(ASM_V3 + "requestedExecutionLevel"):
            print(f"level {level.get('level')} uiAccess {level.get('uiAccess')}")
        for os in root.iter(COMPAT + "supportedOS"):
            print(f"supportedOS {os.get('Id')}")


pe = pefile.PE(sys.argv[1])
version(pe)
manifest(pe)
