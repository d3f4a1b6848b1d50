# Dummy, effect and orthogonal-polynomial coding of categorical columns. Run from the
# repository root: Rscript tests/reference/indvars.R
#
# DUMMY      contr.treatment(k, base = k): k - 1 indicators, the last category all zeros
# EFFECT     contr.sum(k): k - 1 codes, the last category -1 in each
# ORTHOGONAL contr.poly(k): the k - 1 orthogonal polynomial codes (unit length), categories
#            spaced by their rank, whatever their values
source("tests/reference/fixture.R")
area <- "indvars"

# contr.poly computes its codes by a QR decomposition: a code that is exactly 0 comes out as a
# residue near 1e-17, and is written as 0. The other codes carry R's rounding, below 1e-15.
exactZero <- function(m) {
  m[abs(m) < 1e-14] <- 0
  m
}

schemes <- list(
  DUMMY = function(k) contr.treatment(k, base = k),
  EFFECT = function(k) contr.sum(k),
  ORTHOGONAL = function(k) exactZero(contr.poly(k))
)

# The coding tables alone, k = 2..5: scheme.kK.catI.codeJ is the code of the I-th category
# (ascending) in new column J.
f <- newFixture()
for (scheme in names(schemes)) {
  for (k in 2:5) {
    m <- schemes[[scheme]](k)
    for (i in seq_len(k)) for (j in seq_len(k - 1)) {
      put(f, paste0(tolower(scheme), ".k", k, ".cat", i, ".code", j), m[i, j])
    }
  }
}
# Orthogonal codes of unequally valued categories (2, 7, 10, 15) are those of their ranks
# (1, 2, 3, 4): contr.poly with the ranks as scores.
values <- c(2, 7, 10, 15)
m <- exactZero(contr.poly(length(values), scores = rank(values)))
for (i in seq_along(values)) for (j in seq_len(ncol(m))) {
  put(f, paste0("orthogonal.ranked.cat", i, ".code", j), m[i, j])
}
writeFixture(f, casePath(area, "tables", "expected"))

# A data file of 40 rows: score, group (values 2, 7, 10, 15; 0 missing), level (1..3; 9
# missing), site (1..4), coded as ORTHOGONAL, DUMMY and EFFECT. The written file holds the four
# columns, then group's 3 codes, level's 2, site's 3. A row whose coded column is missing has
# every code of that column missing (NA here; the file holds the column's missing code).
set.seed(8)
n <- 40
group <- sample(values, n, replace = TRUE, prob = c(0.2, 0.3, 0.3, 0.2))
level <- sample(1:3, n, replace = TRUE)
site <- sample(1:4, n, replace = TRUE)
score <- round(30 + c(0, 3, 4, 9)[match(group, values)] + 2 * level + rnorm(n, 0, 3), 1)
group[c(6, 19)] <- 0
level[c(11, 19, 33)] <- 9
raw <- writeData(cbind(score, group, level, site), casePath(area, "coded", "dat"))
names4 <- c("score", "group", "level", "site")
low <- c(group = 1, level = 1)
high <- c(group = 20, level = 3)
codes <- list(c("group", "ORTHOGONAL"), c("level", "DUMMY"), c("site", "EFFECT"))
statements <- c("ANALYSIS DUMMY", "VARIABLES 4", paste("NAMES", paste(names4, collapse = " ")),
                paste("MISSING", names(low), low, high),
                sapply(codes, function(c) paste("CODE", c[1], c[2])),
                "WRITE CODED.NEW", "DATA coded.dat")
writeControl(casePath(area, "coded", "ctl"), "CODED.OUT",
             c("Group, level and site coded for a regression"), statements)

f <- newFixture()
d <- as.data.frame(raw)
names(d) <- names4
for (v in names(low)) d[[v]] <- markMissing(d[[v]], low[v], high[v])
written <- raw
for (c in codes) {
  x <- d[[c[1]]]
  cats <- sort(unique(x[!is.na(x)]))
  k <- length(cats)
  m <- schemes[[c[2]]](k)
  key <- paste0("code.", c[1], ".")
  put(f, paste0(key, "categories"), k)
  put(f, paste0(key, "missing"), sum(is.na(x)))
  for (i in seq_len(k)) {
    put(f, paste0(key, "cat", i, ".value"), cats[i])
    put(f, paste0(key, "cat", i, ".count"), sum(x == cats[i], na.rm = TRUE))
    for (j in seq_len(k - 1)) put(f, paste0(key, "cat", i, ".code", j), m[i, j])
  }
  coded <- m[match(x, cats), , drop = FALSE]
  written <- cbind(written, coded)
  # A regression on the codes reproduces the one-way analysis of variance of the score.
  ok <- !is.na(x)
  ow <- anova(lm(score ~ factor(x), data = data.frame(score = d$score[ok], x = x[ok])))
  rg <- summary(lm(d$score[ok] ~ coded[ok, ]))
  put(f, paste0("oneway.", c[1], ".f"), ow$`F value`[1])
  put(f, paste0("oneway.", c[1], ".df1"), ow$Df[1])
  put(f, paste0("oneway.", c[1], ".df2"), ow$Df[2])
  put(f, paste0("oneway.", c[1], ".p"), ow$`Pr(>F)`[1])
  put(f, paste0("regression.", c[1], ".f"), unname(rg$fstatistic[1]))
  put(f, paste0("regression.", c[1], ".r2"), rg$r.squared)
}
put(f, "written.rows", nrow(written))
put(f, "written.columns", ncol(written))
for (i in seq_len(nrow(written))) for (j in seq_len(ncol(written))) {
  put(f, paste0("written.row", i, ".col", j), written[i, j])
}
writeFixture(f, casePath(area, "coded", "expected"))
