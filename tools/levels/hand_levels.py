"""Levels 1-20, drawn by hand as 10 x 9 grids (notation in grid.py), each bringing one idea."""

from grid import *  # noqa: F401,F403 - the notation is this file's vocabulary


FULL = """
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""


def hand_levels():
    L = {}
    full = parse_grid(FULL)
    # 1: learn to match. Four colours, a small score. Tutorial: 36 right makes a line down
    # column 1 (28, 37, 46); then 55 down makes four across (63..66), below that line. The
    # pieces that fall down column 1 after the first line (10, 19) and those around it (27, 37,
    # 45, 47) are given too, so that no line they make can reach 55 and take it away.
    L[1] = level(4, moves=20, stars=(800, 1600, 2600), goals={W_SCORE: 800}, blocks=full,
                 gems=gems_with({36: 1, 28: 1, 46: 1, 55: 2, 63: 2, 65: 2, 66: 2,
                                 10: 4, 19: 3, 27: 2, 37: 3, 45: 4, 47: 4}))
    # 2: collect two colours. Tutorial: 28 right makes an L (29, 30, 31 and 29, 38, 47) whose
    # area gem falls onto 47; moved down onto 56 it lines up with 57 and 58. The pieces that
    # fall down column 2 after it (11, 20), the one it swaps with (29) and those beside them
    # (19, 27, 37, 46, 48) are given, so that no line they make takes the area gem away.
    L[2] = level(4, moves=20, stars=(1000, 2200, 3400), goals={0: 15, 1: 15}, blocks=full,
                 gems=gems_with({28: 1, 30: 1, 31: 1, 38: 1, 47: 1, 57: 1, 58: 1,
                                 29: 2, 19: 4, 27: 3, 37: 3, 11: 3, 20: 2, 46: 4, 48: 3}))
    # 3: floors in the middle. Tutorial: 49 left sends 48's piece into column 4 (31, 40, 49);
    # the piece that took 48 then goes down and 57's piece lines up in column 3 (30, 39, 48).
    # The pieces that fall down column 4 after the first line (13, 22) and those beside 30, 39
    # and 48 are given, so that no line they make takes those away.
    L[3] = level(4, moves=22, stars=(1500, 3000, 4500), goals={W_FLOOR: 9},
                 gems=gems_with({48: 1, 31: 1, 40: 1, 49: 2, 30: 3, 39: 3, 57: 3,
                                 12: 4, 13: 2, 20: 3, 21: 1, 22: 4, 23: 3, 29: 2, 32: 2, 38: 4, 41: 4,
                                 47: 1, 50: 3,
                                 58: 2}),
                 blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . F1 F1 F1 . . .
. . . F1 F1 F1 . . .
. . . F1 F1 F1 . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 4: five colours and a row of locks. Tutorial: 22 down lines up with 40 and the locked 49.
    L[4] = level(5, moves=25, stars=(1500, 3000, 4500), goals={W_LOCK: 7},
                 gems=gems_with({22: 1, 40: 1, 49: 1}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. L L L L L L L .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 5: a wall of one-layer stones with a gate in the middle, and its last stone at the
    # bottom. Tutorial: 13 down lines up 22, 23, 24 on top of the stones 32 and 33; the piece
    # it swapped with (22's) falls back onto 22, and the next step moves it down through the
    # gate, beside the stone 30, where it lines up with 40 and 49. 12, 21 and 31 keep that
    # piece out of any other line on its way; 14 and 15 fall into the broken stones' cells and
    # 41, 42 lie under them, so nothing they line up reaches the gate. The eight 2s low on the
    # board make 2 one of the two most frequent colours, which the refill never deals, so the
    # refill of 23 and 24 cannot line up with the 2 on 22.
    L[5] = level(5, moves=25, stars=(2000, 4000, 6000), goals={W_STONE: 9},
                 gems=gems_with({13: 1, 23: 1, 24: 1, 22: 2, 40: 2, 49: 2, 12: 3, 21: 4, 31: 3,
                                 14: 4, 15: 5, 41: 3, 42: 1, 65: 2, 70: 2, 72: 2, 75: 2, 78: 2, 82: 2,
                                 86: 2, 89: 2}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
S1 S1 S1 S1 . S1 S1 S1 S1
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . S1 . . . .
"""))
    # 6: against the clock.
    L[6] = level(5, seconds=90, stars=(3000, 6000, 9000), goals={W_SCORE: 3000}, blocks=full,
                 gems=gems_with({37: 1, 29: 1, 47: 1}))
    # 7: a diamond-shaped board.
    L[7] = level(5, moves=24, stars=(2000, 4000, 6000), goals={2: 20, 3: 20}, blocks=parse_grid("""
# # # G G G # # #
# # G . . . G # #
# G . . . . . G #
G . . . . . . . G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
# . . . . . . . #
# # . . . . . # #
# # # . . . # # #
"""))
    # 8: ropes split the board into three pens of three columns. Tutorial: 40 left, inside the
    # middle pen, lines up column 3 (30, 39, 48).
    blocks = parse_grid(FULL)
    add_ropes(blocks, [(cell, "r") for cell in (20, 29, 38, 47, 56, 65)] +
              [(cell, "r") for cell in (23, 32, 41, 50, 59, 68)] + [(38, "d"), (40, "d")])
    L[8] = level(5, moves=25, stars=(2000, 4000, 6000), goals={0: 18, 4: 18}, blocks=blocks,
                 gems=gems_with({40: 1, 30: 1, 48: 1}))
    # 9: two-layer stones over floors.
    L[9] = level(5, moves=28, stars=(2500, 5000, 7500), goals={W_STONE: 6, W_FLOOR: 12},
                 blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. F1 F1 F1 . F1 F1 F1 .
. S2 F1 S2 . S2 F1 S2 .
. F1 S2 F1 . F1 S2 F1 .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 10: bring the gold down to the magnets.
    L[10] = level(5, moves=25, stars=(2000, 4000, 6000), goals={W_GOLD: 2}, gold=2,
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
M M M M M M M M M
"""))
    # 11: covers and locks over a cross whose middle is open. Tutorial: 40 down lines up with
    # the locked 58 and 67, between the covers 48 and 50.
    L[11] = level(5, moves=26, stars=(2500, 5000, 7500), goals={W_LOCK: 8},
                  gems=gems_with({40: 1, 58: 1, 67: 1}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . L . . . .
. . . O L O . . .
. . L L . L L . .
. . . O . O . . .
. . . . L . . . .
. . . . L . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 12: dirt over the lower half.
    L[12] = level(5, moves=26, stars=(3000, 6000, 9000), goals={W_SCORE: 3000, 4: 20},
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
D . D . D . D . D
. D . D . D . D .
. . . . . . . . .
. . . . . . . . .
"""))
    # 13: doors carry pieces over the gap in the middle.
    L[13] = level(5, moves=26, stars=(2500, 5000, 7500), goals={1: 20, 2: 20}, blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
I1 I2 I3 I4 I5 I6 I7 I8 I9
# # # # # # # # #
E1 E2 E3 E4 E5 E6 E7 E8 E9
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 14: viruses spread unless they are cleared. Tutorial: 48 down lines up 55, 56, 57 above
    # the virus 64.
    L[14] = level(5, moves=25, stars=(2500, 5000, 7500), goals={W_VIRUS: 4},
                  gems=gems_with({48: 1, 55: 1, 56: 1}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. V . . . . . V .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. V . . . . . V .
. . . . . . . . .
. . . . . . . . .
"""))
    # 15: time bombs on the board from the start, with time to find them.
    L[15] = level(5, moves=25, stars=(2500, 5000, 7500), goals={0: 20, 3: 20},
                  gems=gems_with({39: 3150, 41: 3150, 58: 3200}), blocks=full)
    # 16: nests hatch blockers; eggs fall from the guns.
    L[16] = level(5, moves=28, stars=(3000, 6000, 9000), goals={W_SCORE: 3500, 2: 25}, eggs=1,
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . N . . . N . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 17: coil guns drop blockers between the gems.
    L[17] = level(5, moves=26, stars=(3000, 6000, 9000), goals={1: 25, 4: 25}, blocks=parse_grid("""
G G C G G G C G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 18: six colours and a floor over the whole middle of the board.
    floors = "\n".join(["G G G G G G G G G", ". . . . . . . . ."] +
                       [". F1 F1 F1 F1 F1 F1 F1 ."] * 7 + [". . . . . . . . ."])
    L[18] = level(6, moves=35, stars=(4000, 8000, 12000), goals={W_FLOOR: 49},
                  blocks=parse_grid(floors))
    # 19: stones of three layers guard locked pieces.
    L[19] = level(6, moves=32, stars=(4000, 8000, 12000), goals={W_STONE: 8, W_LOCK: 6},
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. S3 L . . . L S3 .
. S2 L . . . L S2 .
. S1 L . . . L S1 .
. . . . . . . . .
. S1 . S2 . S2 . S1 .
. . . . . . . . .
. . . . . . . . .
"""))
    # 20: three goals at once: a colour, stones and floors.
    L[20] = level(6, moves=35, stars=(5000, 10000, 15000), goals={1: 20, W_STONE: 5, W_FLOOR: 9},
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. S2 . . S2 . . S2 .
. . . F1 F1 F1 . . .
. . . F1 F1 F1 . . .
. S1 . F1 F1 F1 . S1 .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    return L
