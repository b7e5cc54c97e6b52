;; The teacher: festival's English front end with the kal voice's models
;; (its phrase-break model, its ToBI accent and tone trees, its duration
;; tree and its linear-regression F0 model) over one sentence at a time,
;; stopping before the waveform. For each sentence it prints the words
;; with their breaks, the syllables with their stress, accent and tone, the
;; segments with their end times and syllables, and the F0 targets.
;; The F0 model's output is scaled to a mean of 190 Hz (deviation 46 Hz).
;; With teach_dense set, every stressed syllable of a content word that
;; festival leaves unaccented gets an H* before the F0 model runs, as the
;; engine's accent rules place them: so the F0 model is also heard on
;; accents where festival's own tree would put none (a phrase's last word),
;; and a yes/no question's last accent becomes L*.
(voice_kal_diphone)
(set! int_lr_params
      '((target_f0_mean 190) (target_f0_std 46)
        (model_f0_mean 170) (model_f0_std 34)))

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
