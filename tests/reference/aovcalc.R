# Factorial analysis of variance and covariance with between and within (repeated) factors,
# trend and contrast parts, cell and marginal means. Run from the repository root:
#   Rscript tests/reference/aovcalc.R
#
# A design is a string of letters, one per factor, S for subjects: letters before S are
# between factors, letters after S within factors; LEVELS gives one count per letter, for S
# the subjects in each between cell. Rows are stored in design order, the last letter
# changing fastest; each row holds the dependent variable, then the covariates, then the
# continuous factors. A design without S has one value per cell and its highest interaction
# is the error.
#
# Sums of squares are sequential (type I): the covariates, then the design terms (main
# effects in design order, then two-way interactions, ...), then the continuous factors.
# With within factors the model is fitted by aov with Error() strata, one stratum per
# subjects-by-within-term; each effect is tested against the residual of its stratum. The
# design terms are balanced, so their sums of squares do not depend on their order.
source("tests/reference/fixture.R")
area <- "aovcalc"

letterLabel <- function(term) gsub(":", "", term, fixed = TRUE)

# Rows in design order: expand.grid varies its first argument fastest, so the letters go in
# reversed.
designFrame <- function(design, levels) {
  letters <- strsplit(design, "")[[1]]
  grid <- expand.grid(rev(lapply(levels, seq_len)))
  names(grid) <- rev(letters)
  grid <- grid[, letters, drop = FALSE]
  for (l in letters) grid[[l]] <- factor(grid[[l]], levels = seq_len(levels[match(l, letters)]))
  grid
}

# The dependent variable: level effects of every factor, a subject effect, noise; one
# decimal.
makeY <- function(d, factors, sdNoise = 4, sdSubject = 5) {
  y <- rep(50, nrow(d))
  for (l in factors) y <- y + rnorm(nlevels(d[[l]]), 0, 4)[as.integer(d[[l]])]
  if ("subj" %in% names(d)) y <- y + rnorm(nlevels(d$subj), 0, sdSubject)[as.integer(d$subj)]
  round(y + rnorm(nrow(d), 0, sdNoise), 1)
}

# One row of the analysis table, keyed by the package's label.
putSource <- function(f, label, ss, df, ms, fval, p) {
  key <- paste0("source.", keyLabel(label), ".")
  put(f, paste0(key, "ss"), ss)
  put(f, paste0(key, "df"), df)
  put(f, paste0(key, "ms"), ms)
  put(f, paste0(key, "f"), fval)
  put(f, paste0(key, "p"), p)
}

# The rows of one stratum's summary table. Split rows come as "  G:W: linear". Terms named
# in `qualified` (covariates in a design with within factors, which may appear in more than
# one stratum) are keyed with their stratum's error label: "temp/WS(G)".
putStratum <- function(f, tab, errorLabel, termLabels, qualified = character()) {
  rn <- trimws(rownames(tab))
  for (i in seq_along(rn)) {
    if (rn[i] == "Residuals") {
      putSource(f, errorLabel, tab$`Sum Sq`[i], tab$Df[i], tab$`Mean Sq`[i], NA, NA)
      next
    }
    parts <- strsplit(rn[i], ": ", fixed = TRUE)[[1]]
    base <- termLabels[[parts[1]]]
    label <- if (length(parts) == 2) paste(base, parts[2]) else base
    if (parts[1] %in% qualified) label <- paste0(label, "/", errorLabel)
    putSource(f, label, tab$`Sum Sq`[i], tab$Df[i], tab$`Mean Sq`[i], tab$`F value`[i],
              tab$`Pr(>F)`[i])
  }
}

# Raw means with n and SD for every set of design letters other than S (the cells are the
# set of all of them), and over all rows.
putMeans <- function(f, d, factors, prefix = "mean", y = d$y) {
  put(f, paste0(prefix, ".all.mean"), mean(y))
  put(f, paste0(prefix, ".all.n"), length(y))
  put(f, paste0(prefix, ".all.sd"), sd(y))
  if (length(factors) == 0) return(invisible(NULL))
  for (k in seq_along(factors)) {
    for (set in combn(factors, k, simplify = FALSE)) {
      cells <- expand.grid(rev(lapply(set, function(l) levels(d[[l]]))),
                           stringsAsFactors = FALSE)[, rev(seq_along(set)), drop = FALSE]
      for (i in seq_len(nrow(cells))) {
        lv <- unlist(cells[i, ])
        hit <- Reduce(`&`, lapply(seq_along(set), function(j) as.character(d[[set[j]]]) == lv[j]))
        key <- paste0(prefix, ".", paste0(set, lv, collapse = "."))
        put(f, paste0(key, ".mean"), mean(y[hit]))
        put(f, paste0(key, ".n"), sum(hit))
        put(f, paste0(key, ".sd"), if (sum(hit) > 1) sd(y[hit]) else NA)
      }
    }
  }
}

# A case: design and levels, number of covariates and continuous factors, NAMES (or NULL),
# TREND letters, CONTRAST lines (a list of letter = weight vectors), title lines.
aovCase <- function(name, design, levels, covariates = 0, continuous = 0, names = NULL,
                    trend = character(), contrasts = list(), title, makeExtra = NULL) {
  letters <- strsplit(design, "")[[1]]
  sAt <- match("S", letters)
  between <- if (is.na(sAt)) letters else letters[seq_len(sAt - 1)]
  within <- if (is.na(sAt)) character() else letters[-seq_len(sAt)]
  factors <- c(between, within)
  d <- designFrame(design, levels)
  if (!is.na(sAt)) {
    d$subj <- factor(as.integer(interaction(d[c(between, "S")], lex.order = TRUE, drop = TRUE)))
  }
  y <- makeY(d, factors)
  extra <- if (!is.null(makeExtra)) makeExtra(d, y) else NULL
  if (!is.null(extra)) y <- extra$y
  m <- cbind(y, extra$columns)
  m <- writeData(m, casePath(area, name, "dat"))
  d$y <- m[, 1]
  covNames <- character()
  contNames <- character()
  termLabels <- list()
  for (k in seq_len(covariates)) {
    v <- paste0("cov", k)
    d[[v]] <- m[, 1 + k]
    covNames <- c(covNames, v)
    termLabels[[v]] <- if (!is.null(names)) names[1 + k] else paste("Covariate", k)
  }
  for (k in seq_len(continuous)) {
    v <- paste0("cont", k)
    d[[v]] <- m[, 1 + covariates + k]
    contNames <- c(contNames, v)
    termLabels[[v]] <- if (!is.null(names)) names[1 + covariates + k] else paste("Continuous", k)
  }

  statements <- c("ANALYSIS ANOVA", paste("DESIGN", design),
                  paste("LEVELS", paste(levels, collapse = " ")))
  if (covariates > 0) statements <- c(statements, paste("COVARIATES", covariates))
  if (continuous > 0) statements <- c(statements, paste("CONTINUOUS", continuous))
  if (!is.null(names)) statements <- c(statements, paste("NAMES", paste(names, collapse = " ")))
  for (l in trend) statements <- c(statements, paste("TREND", l))
  for (i in seq_along(contrasts)) {
    statements <- c(statements, paste("CONTRAST", names(contrasts)[i],
                                      paste(contrasts[[i]], collapse = " ")))
  }
  statements <- c(statements, paste0("DATA ", name, ".dat"))
  writeControl(casePath(area, name, "ctl"), paste0(toupper(name), ".OUT"), title, statements)

  # Design terms in order: main effects, two-way interactions, ... in design order.
  terms <- unlist(lapply(seq_along(factors), function(k) {
    sapply(combn(factors, k, simplify = FALSE), paste, collapse = ":")
  }))
  if (is.na(sAt)) terms <- head(terms, -1)  # the highest interaction is the error
  for (t in terms) termLabels[[t]] <- letterLabel(t)

  # Trend letters take R's contr.poly codes (levels equally spaced), contrast letters the
  # given weights (the remaining columns, if fewer than k - 1 are given, filled by R with an
  # orthogonal complement and not reported). Trend parts split the letter's main effect and
  # every interaction that holds it; contrast parts split the main effect only.
  split <- list()
  for (l in trend) {
    k <- nlevels(d[[l]])
    contrasts(d[[l]]) <- contr.poly(k)
    partNames <- c("linear", "quadratic", "cubic", paste("order", 4:max(4, k - 1)))[seq_len(k - 1)]
    split[[l]] <- setNames(as.list(seq_len(k - 1)), partNames)
  }
  trendSplit <- split
  for (l in unique(names(contrasts))) {
    w <- do.call(cbind, contrasts[names(contrasts) == l])
    if (any(abs(colSums(w)) > 0)) stop("weights must sum to 0")
    g <- crossprod(w)
    if (any(abs(g[upper.tri(g)]) > 0)) stop("contrasts must be orthogonal")
    contrasts(d[[l]], how.many = nlevels(d[[l]]) - 1) <- w
    split[[l]] <- setNames(as.list(seq_len(ncol(w))), paste("contrast", seq_len(ncol(w))))
  }
  contrastSplit <- split[unique(names(contrasts))]

  # The tables of every stratum (one for a design without within factors): the trend split
  # expanded into the interactions, then the contrast rows of the main effects added.
  stratumTables <- function(fit) {
    tablesOf <- function(split, expand) {
      s <- summary(fit, split = split, expand.split = expand)
      if (inherits(fit, "aovlist")) lapply(s, function(x) x[[1]]) else list(s[[1]])
    }
    out <- tablesOf(trendSplit, TRUE)
    if (length(contrastSplit)) {
      extra <- tablesOf(contrastSplit, FALSE)
      for (i in seq_along(out)) {
        rows <- grepl(": contrast ", rownames(extra[[i]]), fixed = TRUE)
        if (!any(rows)) next
        # Each contrast row goes right after its main effect's row.
        added <- extra[[i]][rows, , drop = FALSE]
        base <- sub(": contrast .*$", "", trimws(rownames(added)))
        at <- match(base, trimws(rownames(out[[i]])))
        order <- order(c(seq_len(nrow(out[[i]])), at + seq_along(at) / (length(at) + 1)))
        out[[i]] <- rbind(out[[i]], added)[order, , drop = FALSE]
      }
    }
    out
  }

  rhs <- c(covNames, terms, contNames)
  f <- newFixture()
  put(f, "rows", nrow(d))
  between_ <- if (length(between)) paste0("(", paste(between, collapse = ""), ")") else ""
  if (length(within) == 0) {
    form <- terms(as.formula(paste("y ~", paste(rhs, collapse = " + "))), keep.order = TRUE)
    fit <- aov(form, data = d)
    errorLabel <- if (is.na(sAt)) paste(factors, collapse = "") else paste0("S", between_)
    putStratum(f, stratumTables(fit)[[1]], errorLabel, termLabels)
  } else {
    if (continuous > 0) stop("continuous factors with within factors are not among the cases")
    form <- as.formula(paste("y ~", paste(rhs, collapse = " + "), "+ Error(subj/(",
                             paste(within, collapse = "*"), "))"))
    fit <- aov(form, data = d)
    s <- stratumTables(fit)
    for (stratum in names(s)) {
      tab <- s[[stratum]]
      inner <- sub("^Error: ", "", stratum)
      if (inner == "Within") stop("unexpected Within stratum")
      w <- setdiff(strsplit(inner, ":", fixed = TRUE)[[1]], "subj")
      errorLabel <- paste0(paste(w, collapse = ""), "S", between_)
      putStratum(f, tab, errorLabel, termLabels, covNames)
    }
    # Strata totals: between subjects (the subjects' means about the grand mean) and within
    # subjects (the rows about their subject's mean).
    subjMean <- ave(d$y, d$subj)
    put(f, "stratum.between.ss", sum((subjMean - mean(d$y))^2))
    put(f, "stratum.between.df", nlevels(d$subj) - 1)
    put(f, "stratum.within.ss", sum((d$y - subjMean)^2))
    put(f, "stratum.within.df", nrow(d) - nlevels(d$subj))
  }
  put(f, "total.ss", sum((d$y - mean(d$y))^2))
  put(f, "total.df", nrow(d) - 1)

  # Main effects, contrast and trend parts of a main effect, checked against the textbook
  # forms for a balanced design without covariates: SS = (rows per level) sum (mean_i -
  # grand mean)^2, and for weights w, SS = (rows per level) (sum w_i mean_i)^2 / sum w_i^2.
  checkSs <- function(label, letter, w = NULL) {
    means <- tapply(d$y, d[[letter]], mean)
    perLevel <- nrow(d) / nlevels(d[[letter]])
    ss <- if (is.null(w)) {
      perLevel * sum((means - mean(d$y))^2)
    } else {
      perLevel * sum(w * means)^2 / sum(w^2)
    }
    got <- as.numeric(f$values[f$keys == paste0("source.", keyLabel(label), ".ss")])
    if (length(got) != 1 || abs(got - ss) > 1e-9 * max(ss, 1e-300)) {
      stop("check failed: ", name, " ", label)
    }
  }
  if (covariates + continuous == 0) {
    for (l in factors) checkSs(l, l)
    for (l in trend) {
      cp <- contr.poly(nlevels(d[[l]]))
      for (j in seq_len(ncol(cp))) checkSs(paste(l, names(split[[l]])[j]), l, cp[, j])
    }
    for (i in seq_along(contrasts)) {
      l <- names(contrasts)[i]
      checkSs(paste(l, "contrast", sum(names(contrasts)[seq_len(i)] == l)), l, contrasts[[i]])
    }
  }

  putMeans(f, d, factors)
  if (covariates > 0 && length(within) == 0) {
    # The regression on the covariates within cells (pooled slopes of the full factorial
    # model) and the means adjusted to the covariates' grand means:
    # adjusted = raw mean - sum_k b_k (covariate k's mean there - its grand mean).
    cellTerms <- if (length(between)) paste(between, collapse = "*") else "1"
    reg <- lm(as.formula(paste("y ~", paste(covNames, collapse = " + "), "+", cellTerms)), data = d)
    ct <- summary(reg)$coefficients
    for (v in covNames) {
      key <- paste0("regression.", keyLabel(termLabels[[v]]), ".")
      put(f, paste0(key, "b"), ct[v, 1])
      put(f, paste0(key, "se"), ct[v, 2])
      put(f, paste0(key, "t"), ct[v, 3])
      put(f, paste0(key, "p"), ct[v, 4])
    }
    adjusted <- d$y
    for (v in covNames) adjusted <- adjusted - ct[v, 1] * (d[[v]] - mean(d[[v]]))
    # The mean of the adjusted values over a cell or margin is its adjusted mean.
    g <- newFixture()
    putMeans(g, d, between, "adjmean", adjusted)
    for (i in seq_along(g$keys)) {
      if (grepl("\\.mean$", g$keys[i])) put(f, g$keys[i], as.numeric(g$values[i]))
    }
  }
  writeFixture(f, casePath(area, name, "expected"))
}

set.seed(31415)

aovCase("gs", "GS", c(3, 5), title = "One between factor: three groups of five")
aovCase("abs", "ABS", c(2, 3, 4), title = "Two between factors, four subjects per cell")
aovCase("sw", "SW", c(6, 4), title = "Repeated measures: six subjects, four occasions")
aovCase("gsw", "GSW", c(2, 4, 3), title = "Mixed: two groups of four subjects, three occasions")
aovCase("gswz", "GSWZ", c(2, 3, 3, 2),
        title = "Mixed: two groups of three subjects, two crossed within factors")
aovCase("ab", "AB", c(3, 4), title = "No subjects factor: one value per cell, AB the error")

covariate <- function(k) function(d, y) {
  cols <- sapply(seq_len(k), function(j) round(rnorm(nrow(d), 20 + 5 * j, 4), 1))
  y <- round(y + cols %*% c(0.8, -0.5)[seq_len(k)], 1)
  list(y = y, columns = cols)
}
aovCase("gscov1", "GS", c(3, 6), covariates = 1, makeExtra = covariate(1),
        title = "Analysis of covariance: three groups of six, one covariate")
aovCase("gscov2", "GS", c(3, 6), covariates = 2, names = c("score", "pretest", "iq"),
        makeExtra = covariate(2),
        title = "Analysis of covariance: three groups of six, two covariates")
aovCase("gscont", "GS", c(3, 6), continuous = 1, makeExtra = function(d, y) {
  x <- round(runif(nrow(d), 1, 10), 1)
  list(y = round(y + 0.9 * x, 1), columns = cbind(x))
}, title = "Three groups of six with a continuous factor after the groups")
aovCase("trendg", "GS", c(5, 4), trend = "G",
        title = "Trend of a five-level between factor, four subjects per level")
aovCase("trendw", "GSW", c(3, 4, 5), trend = "W",
        title = "Trend of a five-level within factor, three groups of four subjects")
aovCase("contrast", "GS", c(4, 5),
        contrasts = list(G = c(3, -1, -1, -1), G = c(0, 2, -1, -1), G = c(0, 0, 1, -1)),
        title = "Three orthogonal contrasts on four groups, weights not scaled")
aovCase("contrast2", "GS", c(4, 5), contrasts = list(G = c(1, 1, -1, -1), G = c(1, -1, 0, 0)),
        title = "Two orthogonal contrasts on four groups, no remainder")

# Covariates in a mixed design: base is measured once per subject (it varies between
# subjects only), temp at every occasion (between and within); each is fitted first in every
# stratum where it varies.
aovCase("gswcov", "GSW", c(2, 4, 3), covariates = 2, names = c("score", "base", "temp"),
        makeExtra = function(d, y) {
          base <- round(rnorm(nlevels(d$subj), 30, 5), 1)[as.integer(d$subj)]
          temp <- round(rnorm(nrow(d), 20, 3), 1)
          list(y = round(y + 0.6 * base - 0.7 * temp, 1), columns = cbind(base, temp))
        }, title = "Mixed design with a covariate per subject and one per occasion")

# Contrasts on the between factor and trend on the within factor of a mixed design: the
# contrast parts are tested against S(G), the trend parts of W and GW against WS(G).
aovCase("gswparts", "GSW", c(3, 4, 5), trend = "W",
        contrasts = list(G = c(2, -1, -1), G = c(0, 1, -1)),
        title = "Contrasts on three groups and trend over five sessions")

# Covariates in a design with several within strata, and trend parts after a covariate: a
# covariate measured at every occasion is fitted first in each stratum where it varies.
aovCase("gswzcov", "GSWZ", c(2, 3, 3, 2), covariates = 1, makeExtra = covariate(1),
        title = "Two crossed within factors and a covariate measured at every occasion")
aovCase("trendwcov", "GSW", c(3, 4, 5), covariates = 1, trend = "W", makeExtra = covariate(1),
        title = "Trend of a five-level within factor after a covariate")
