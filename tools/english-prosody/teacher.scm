;; The teacher: festival's English front end with the kal voice's models
;; (its phrase-break model, its ToBI accent and tone trees, its duration
;; tree and its linear-regression F0 model) over one sentence at a time,
;; stopping before the waveform. For each sentence it prints the words
;; with their breaks, the syllables with their stress, accent and tone, the
;; segments with their end times and syllables, and the F0 targets.
;; The F0 model's output is scaled to a mean of 190 Hz (deviation 46 Hz),
;; and an H-H% phrase ends where festival's ToBI rules put it (below).
;; With teach_dense set, every stressed syllable of a content word that
;; festival leaves unaccented gets an H* before the F0 model runs, as the
;; engine's accent rules place them: so the F0 model is also heard on
;; accents where festival's own tree would put none (a phrase's last word),
;; and a yes/no question's last accent becomes L*.
(voice_kal_diphone)
(set! int_lr_params
      '((target_f0_mean 190) (target_f0_std 46)
        (model_f0_mean 170) (model_f0_std 34)))

;; The end of an H-H% phrase as festival's ToBI rules place it
;; (tobi_rules.scm, after Jilka, Moehler and Dogil: 120 % of the range at
;; the end of the tone's syllable), over the range of the scaled F0 model
;; (mean less one deviation to mean plus one: 144 to 236 Hz). The linear
;; model alone, fitted on read news with few questions, lifts a yes/no
;; question's end by a semitone or two over a statement's fall.
(defvar teach_high_rise_f0 (+ (- 190 46) (* 1.2 (* 2 46))))
(define (teach_high_rise utt)
  (mapcar
   (lambda (s)
     (if (string-equal (item.feat s "tobi_endtone") "H-H%")
         (let ((from (item.feat s "syllable_start"))
               (to (+ (item.feat s "syllable_end") 0.0005))
               (last nil))
           (mapcar
            (lambda (tg)
              (if (and (>= (item.feat tg "pos") from) (<= (item.feat tg "pos") to))
                  (set! last tg)))
            (utt.relation.leafs utt 'Target))
           (if (and last (< (item.feat last "f0") teach_high_rise_f0))
               (item.set_feat last "f0" teach_high_rise_f0))
           (if (and last (not (string-equal (item.feat s "tobi_accent") "NONE")))
               (teach_rise_through s from to last)))))
   (utt.relation.items utt 'Syllable))
  utt)

;; An accent and the H-H% on one syllable: the accent's low at the
;; syllable's first target, then one rise through the syllable to its end,
;; as the rules join an L* to the tone that follows it.
(define (teach_rise_through syl from to last)
  (let ((first nil) (inner nil))
    (mapcar
     (lambda (tg)
       (if (and (>= (item.feat tg "pos") from) (<= (item.feat tg "pos") to))
           (if first (set! inner (cons tg inner)) (set! first tg))))
     (utt.relation.leafs (item.get_utt syl) 'Target))
    (if first
        (let ((t0 (item.feat first "pos")) (v0 (item.feat first "f0"))
              (t1 (item.feat last "pos")) (v1 (item.feat last "f0")))
          (mapcar
           (lambda (tg)
             (if (and (not (equal? tg last)) (> t1 t0))
                 (item.set_feat tg "f0"
                   (+ v0 (* (- v1 v0) (/ (- (item.feat tg "pos") t0) (- t1 t0)))))))
           inner)))))

;; A new H* on a syllable, as festival's ToBI tree would have placed it.
(define (teach_add_accent utt syl name)
  (let ((ie (utt.relation.append utt 'IntEvent (list name))))
    (if (not (item.relation syl 'Intonation))
        (utt.relation.append utt 'Intonation syl))
    (item.relation.append_daughter syl 'Intonation ie)))

(defvar teach_dense nil)
(define (teach_dense_accents utt)
  (mapcar
   (lambda (s)
     (if (and (string-equal (item.feat s "stress") "1")
              (string-equal (item.feat s "R:SylStructure.parent.gpos") "content")
              (string-equal (item.feat s "tobi_accent") "NONE"))
         (teach_add_accent utt s "H*")))
   (utt.relation.items utt 'Syllable))
  (teach_question_low utt)
  utt)

;; A yes/no question's last accent, as the engine's high-rise rule has it:
;; L* before the final H-H%.
(define (teach_question_low utt)
  (let ((last nil) (rise nil))
    (mapcar
     (lambda (s)
       (mapcar
        (lambda (ie)
          (cond
           ((string-equal (item.name ie) "H-H%") (set! rise t))
           ((string-matches (item.name ie) ".*\\*.*") (set! last ie))))
        (item.relation.daughters s 'Intonation)))
     (utt.relation.items utt 'Syllable))
    (if (and rise last) (item.set_name last "L*"))))

(define (teach text)
  (let ((utt (eval (list 'Utterance 'Text text))))
    (Initialize utt)
    (Text utt)
    (Token_POS utt)
    (Token utt)
    (POS utt)
    (Phrasify utt)
    (Word utt)
    (Pauses utt)
    (Intonation utt)
    (if teach_dense (teach_dense_accents utt))
    (PostLex utt)
    (Duration utt)
    (Int_Targets utt)
    (teach_high_rise utt)
    (format t "S %s\n" text)
    (mapcar
     (lambda (w)
       (format t "W %s %s %s %s\n" (item.feat w "id") (item.feat w "pbreak")
               (item.feat w "pos") (item.name w)))
     (utt.relation.items utt 'Word))
    (mapcar
     (lambda (s)
       (format t "Y %s %s %s %s %s\n" (item.feat s "id") (item.feat s "R:SylStructure.parent.id")
               (item.feat s "stress") (item.feat s "tobi_accent") (item.feat s "tobi_endtone")))
     (utt.relation.items utt 'Syllable))
    (mapcar
     (lambda (p)
       (format t "P %s %f %s %s\n" (item.name p) (item.feat p "end")
               (item.feat p "R:SylStructure.parent.id") (item.feat p "ph_vc")))
     (utt.relation.items utt 'Segment))
    (mapcar
     (lambda (tg)
       (format t "T %f %f\n" (item.feat tg "pos") (item.feat tg "f0")))
     (utt.relation.leafs utt 'Target))
    (format t "E\n")
    nil))
