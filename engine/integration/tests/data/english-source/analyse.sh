#!/usr/bin/env bash
# Made english_phones.tsv once (not run by the build or the tests): festival
# with its kal diphone voice analyses each sentence (segments and their end
# times, F0 targets); festival_to_phones.py turns that into the engine's
# phonetic input. Run from this folder: ./analyse.sh > ../english_phones.tsv
set -euo pipefail
scm=$(mktemp)
trap 'rm -f "$scm" "$scm.out"' EXIT
{
  echo '(voice_kal_diphone)'
  cat <<'SCM'
(define (dump n text)
  (let ((utt (utt.synth (eval (list 'Utterance 'Text text)))))
    (format t "N %d\n" n)
    (mapcar (lambda (s) (format t "S %s %f\n" (item.name s) (item.feat s "end")))
            (utt.relation.items utt 'Segment))
    (mapcar (lambda (x) (format t "T %f %f\n" (item.feat x "pos") (item.feat x "f0")))
            (utt.relation.items utt 'Target))
    (format t "E\n")))
SCM
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    printf '(dump %d "%s")\n' "$n" "$(printf '%s' "$line" | sed 's/\\/\\\\/g; s/"/\\"/g')"
  done < sentences.txt
} > "$scm"
festival -b "$scm" > "$scm.out"
python3 festival_to_phones.py sentences.txt "$scm.out"
