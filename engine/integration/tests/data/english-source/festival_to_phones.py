# Turns festival's own analysis of the test sentences (segments with their
# end times, F0 targets) into the engine's phonetic input: one line a
# sentence, the text, a tab, then the \proso body (label, start pitch, 0,
# then parts of duration ms, end pitch, 0).
import sys
LABEL = {'pau':'#','ax':'@"','er':'@@"','ae':'a"','aa':'aa"','ah':'uh"','ay':'ai"',
 'aw':'au"','b':'b"','ch':'ch"','d':'d"','dh':'dh"','eh':'e"','ey':'ei"','f':'f"',
 'g':'g"','hh':'h"','ih':'i"','iy':'ii"','jh':'jh"','k':'k"','l':'l"','m':'m"',
 'n':'n"','ng':'ng"','oy':'oi"','ao':'oo"','ow':'ou"','p':'p"','r':'r"','s':'s"',
 'sh':'sh"','t':'t"','th':'th"','uh':'u"','uw':'uu"','v':'v"','w':'w"','y':'y"',
 'z':'z"','zh':'zh"'}
texts = [l.rstrip('\n') for l in open(sys.argv[1])]
def f0_at(tg, t):
    if t <= tg[0][0]: return tg[0][1]
    for (a, fa), (b, fb) in zip(tg, tg[1:]):
        if a <= t <= b: return fa + (fb - fa) * (t - a) / (b - a) if b > a else fb
    return tg[-1][1]
segs, tg, out = [], [], []
for line in open(sys.argv[2]):
    w = line.split()
    if w[0] == 'N': segs, tg = [], []
    elif w[0] == 'S': segs.append((w[1], float(w[2])))
    elif w[0] == 'T' and float(w[2]) > 0: tg.append((float(w[1]), float(w[2])))
    elif w[0] == 'E':
        tg.sort()
        items, start = [], 0.0
        for name, end in segs:
            ms = int(round((end - start) * 1000))
            parts, n = [], max(1, (ms + 254) // 255)
            p0 = int(round(f0_at(tg, start)))
            entry = '%s %d 0' % (LABEL[name], p0)
            prev = p0
            for k in range(n):
                d = ms // n + (1 if k < ms % n else 0)
                t = start + (end - start) * (k + 1) / n
                p = int(round(f0_at(tg, t)))
                p = max(prev - 127, min(prev + 127, p))
                entry += ' %d %d 0' % (max(d, 1), p)
                prev = p
            items.append(entry)
            start = end
        out.append(' '.join(items))
for t, p in zip(texts, out):
    print(t + '\t' + p)
