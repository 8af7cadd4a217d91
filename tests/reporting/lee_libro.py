#!/usr/bin/env python3
"""Prints a workbook's first sheet as JSON: name, merged ranges, widths and every cell's value and style."""
import datetime
import json
import sys

import openpyxl


def color(c):
    if c is None or c.type != "rgb":
        return None
    return c.rgb


libro = openpyxl.load_workbook(sys.argv[1])
hoja = libro.worksheets[0]
celdas = {}
for fila in hoja.iter_rows():
    for celda in fila:
        if celda.value is None and not celda.has_style:
            continue
        valor = celda.value
        if isinstance(valor, (datetime.datetime, datetime.date)):
            valor = valor.isoformat()
        celdas[celda.coordinate] = {
            "v": valor,
            "t": celda.data_type,
            "f": celda.number_format,
            "b": bool(celda.font.b),
            "s": celda.font.sz,
            "c": color(celda.font.color),
            "r": color(celda.fill.fgColor),
            "p": celda.fill.fill_type,
            "h": celda.alignment.horizontal,
            "borde": celda.border.left.style,
        }
print(json.dumps({
    "hojas": libro.sheetnames,
    "combinadas": [str(r) for r in hoja.merged_cells.ranges],
    "max_fila": hoja.max_row,
    "anchos": {k: d.width for k, d in hoja.column_dimensions.items()},
    "celdas": celdas,
}))
