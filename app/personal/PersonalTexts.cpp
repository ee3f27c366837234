/*
 * Supplies the wording of the identification tab and the filing dialogs in both languages, so that
 * they have texts without reading a file here. The rows are constant data, and one function hands
 * them to DialogTexts, from which the widgets fetch them by id and page. Registration has to come
 * before the first lookup that relies on these texts. Adding a text means adding a row; the
 * function needs no change.
 */
#include "app/personal/PersonalTexts.h"

#include <mutex>

#include "app/dialogs/DialogTexts.h"

namespace ld {

namespace {
// Rows are filled by position and all four members have the same type, so reordering the members,
// or swapping two strings in a row, still compiles and shows the wrong text. The pointers refer to
// string literals, which last as long as the program, so nothing here has to be freed.
struct Text {
  // The first half of the key. Ids are unique within a page but not across pages: pageTwoBoxTxt
  // reads "The filing page asks for:" under EfileInfoCtrl and "Enter these values and choose the
  // file:" under NetFileInfoCtrl.
  const char* page;
  // Matched as text by the code that asks for it, so the spelling is part of the contract:
  // stretLabel and disablityBoxLabel have to be changed in the callers too, or the lookup no
  // longer finds the row.
  const char* id;
  // Also the third argument of addBuiltIn, so English has to stay ahead of French in both places.
  const char* english;
  // A row with only three strings would still compile and leave this pointer null. The accented
  // letters are encoded as the compiler is set to encode literals, so a changed source or literal
  // character set can spoil them.
  const char* french;
};

// The rows from sinLabel to careOfLabel number 21, as many as
// IDTaxPayerPersonalDataModel::labelIds announces, so look at that list before renaming or
// removing one. Revenu Québec variants mostly put "mrq_" before the common id, but not throughout:
// EfileInfoCtrl has mrqPageTwoBoxTxt where NetFileInfoCtrl has mrq_pageTwoBoxTxt. Take the id from
// the row instead of building it from a pattern. The table holds nothing but literals, so it is
// ready before any code runs.
const Text kTexts[] = {
    {"ID", "tpBoxTitle", "Taxpayer", "Contribuable"},
    {"ID", "spBoxTitle", "Spouse or common-law partner", "Époux ou conjoint de fait"},
    {"ID", "tpStatusBoxTitle", "Taxpayer's status", "Statut du contribuable"},
    {"ID", "spStatusBoxTitle", "Spouse's status", "Statut de l'époux ou du conjoint"},
    {"ID", "invalidSin", "Invalid social insurance number", "Numéro d'assurance sociale invalide"},
    {"ID", "tpSpSameSin", "The spouse's SIN is the taxpayer's", "Le NAS de l'époux est celui du contribuable"},
    {"ID", "duplicateSin", "Another open return has this SIN", "Une autre déclaration ouverte a ce NAS"},
    {"ID", "sinLabel", "Social insurance number", "Numéro d'assurance sociale"},
    {"ID", "nameLabel", "First name", "Prénom"},
    {"ID", "surNameLabel", "Last name", "Nom"},
    {"ID", "maritalStatusLabel", "Marital status", "État civil"},
    {"ID", "dateOfBirthLabel", "Date of birth", "Date de naissance"},
    {"ID", "sameAddressCheckLabel", "Same address as the taxpayer", "Même adresse que le contribuable"},
    {"ID", "linkWithSpouseCheckLabel", "Link with the spouse's return", "Lier à la déclaration de l'époux"},
    {"ID", "addressLabel", "Street number", "Numéro"},
    {"ID", "stretLabel", "Street", "Rue"},
    {"ID", "aptNoLabel", "Apartment", "Appartement"},
    {"ID", "boxNoLabel", "PO box", "Case postale"},
    {"ID", "rrNoLabel", "Rural route", "Route rurale"},
    {"ID", "cityLabel", "City", "Ville"},
    {"ID", "postalCodeLabel", "Postal code", "Code postal"},
    {"ID", "provinceLabel", "Province", "Province"},
    {"ID", "countryLabel", "Country", "Pays"},
    {"ID", "emailLabel", "E-mail", "Courriel"},
    {"ID", "phoneLabel", "Telephone", "Téléphone"},
    {"ID", "workPhoneLabel", "Work telephone", "Téléphone au travail"},
    {"ID", "extensionLabel", "Extension", "Poste"},
    {"ID", "careOfLabel", "Care of", "Aux soins de"},
    {"ID", "provinceOfReturnLabel", "Province of residence on December 31", "Province de résidence le 31 décembre"},
    {"ID", "resiStatusLabel", "Residency status", "Statut de résidence"},
    {"ID", "dateOfArrLabel", "Date of arrival", "Date d'arrivée"},
    {"ID", "dateOfDepLabel", "Date of departure", "Date de départ"},
    {"ID", "nrRetTypeLabel", "Non-resident return type", "Type de déclaration de non-résident"},
    {"ID", "nrProvOfReturnLabel", "Province for the non-resident return", "Province de la déclaration de non-résident"},
    {"ID", "spNonResiLabel", "Spouse is a non-resident", "L'époux est un non-résident"},
    {"ID", "bankruptDateLabel", "Bankrupt, date", "Failli, date"},
    {"ID", "discountedReturnLabel", "Discounted return", "Déclaration escomptée"},
    {"ID", "deceasedDateLabel", "Deceased, date", "Décédé, date"},
    {"ID", "electiveReturnLabel", "Elective return", "Déclaration facultative"},
    {"ID", "maleLabel", "Male", "Homme"},
    {"ID", "femaleLabel", "Female", "Femme"},
    {"ID", "livingAloneLabel", "Entitled to claim living alone", "Admissible au montant pour personne vivant seule"},
    {"ID", "disablityBoxLabel", "Disability", "Invalidité"},
    {"ID", "qDisablityBoxLabel", "Disability (Quebec)", "Invalidité (Québec)"},
    {"ID", "tpDisabledLabel", "Disabled", "Invalide"},
    {"ID", "spDisabledLabel", "Spouse disabled", "Époux invalide"},
    {"ID", "tpApprovedLabel", "Form T2201 approved", "Formulaire T2201 approuvé"},
    {"ID", "spApprovedLabel", "Spouse's form T2201 approved", "Formulaire T2201 de l'époux approuvé"},
    {"ID", "qTpDisabledLabel", "Severe and prolonged impairment", "Déficience grave et prolongée"},
    {"ID", "qSpDisabledLabel", "Spouse: severe and prolonged impairment", "Époux : déficience grave et prolongée"},
    {"ID", "onlyForQuebecResLabel", "Quebec residents only", "Résidents du Québec seulement"},
    {"ID", "createSpouseReturn", "Create the spouse's return", "Créer la déclaration de l'époux"},
    {"EfileInfoCtrl", "readyToFileTxt", "Ready to file", "Prêt à transmettre"},
    {"EfileInfoCtrl", "readyToFileBoxTxt", "The return's filing file has been written.",
     "Le fichier de transmission de la déclaration a été créé."},
    {"EfileInfoCtrl", "mrq_readyToFileBoxTxt", "The Revenu Québec filing file has been written.",
     "Le fichier de transmission pour Revenu Québec a été créé."},
    {"EfileInfoCtrl", "pleaseNoteTxt", "Please note", "Veuillez noter"},
    {"EfileInfoCtrl", "pleaseNoteBoxTxt", "Keep the file until the return is accepted.",
     "Conservez le fichier jusqu'à l'acceptation de la déclaration."},
    {"EfileInfoCtrl", "linkedReturnInfoTxt", "The spouse's return is filed separately.",
     "La déclaration de l'époux est transmise séparément."},
    {"EfileInfoCtrl", "mrqNetFileTxt", "Quebec return", "Déclaration du Québec"},
    {"EfileInfoCtrl", "mrq_mrqNetFileTxt", "Revenu Québec", "Revenu Québec"},
    {"EfileInfoCtrl", "mrqNetFileBoxTxt", "The Quebec return is filed with Revenu Québec.",
     "La déclaration du Québec est transmise à Revenu Québec."},
    {"EfileInfoCtrl", "mrq_mrqNetFileBoxTxtPro", "File the return on Revenu Québec's site for preparers.",
     "Transmettez la déclaration sur le site de Revenu Québec pour les préparateurs."},
    {"EfileInfoCtrl", "pageTwoBoxTxt", "The filing page asks for:", "La page de transmission demande :"},
    {"EfileInfoCtrl", "mrqPageTwoBoxTxt", "Revenu Québec's page asks for:", "La page de Revenu Québec demande :"},
    {"EfileInfoCtrl", "sinTxt", "Social insurance number", "Numéro d'assurance sociale"},
    {"EfileInfoCtrl", "dobTxt", "Date of birth", "Date de naissance"},
    {"EfileInfoCtrl", "locationOfFileTxt", "Location of the file", "Emplacement du fichier"},
    {"EfileInfoCtrl", "connectToCRATxt", "Connect to the CRA", "Se connecter à l'ARC"},
    {"EfileInfoCtrl", "mrq_connectToCRATxt", "Connect to Revenu Québec", "Se connecter à Revenu Québec"},
    {"EfileInfoCtrl", "okTxt", "OK", "OK"},
    {"EfileInfoCtrl", "pageTitle", "EFILE information", "Renseignements TED"},
    {"EfileInfoCtrl", "mrqPageTitle", "Revenu Québec filing information", "Renseignements de transmission de Revenu Québec"},
    {"NetFileInfoCtrl", "mrqNetFileBoxTxt", "The Quebec return is filed with Revenu Québec.",
     "La déclaration du Québec est transmise à Revenu Québec."},
    {"NetFileInfoCtrl", "mrq_mrqNetFileBoxTxtPro", "File the return on Revenu Québec's site.",
     "Transmettez la déclaration sur le site de Revenu Québec."},
    {"NetFileInfoCtrl", "pageOneTxt", "Step 1", "Étape 1"},
    {"NetFileInfoCtrl", "pageOneBoxTxt", "Open the filing page and accept its terms.",
     "Ouvrez la page de transmission et acceptez ses conditions."},
    {"NetFileInfoCtrl", "pageTwoTxt", "Step 2", "Étape 2"},
    {"NetFileInfoCtrl", "pageTwoBoxTxt", "Enter these values and choose the file:",
     "Entrez ces valeurs et choisissez le fichier :"},
    {"NetFileInfoCtrl", "mrq_pageTwoBoxTxt", "Revenu Québec's page asks for these values:",
     "La page de Revenu Québec demande ces valeurs :"},
    {"NetFileInfoCtrl", "sinTxt", "Social insurance number", "Numéro d'assurance sociale"},
    {"NetFileInfoCtrl", "dobTxt", "Date of birth", "Date de naissance"},
    {"NetFileInfoCtrl", "locationOfFileTxt", "Location of the file", "Emplacement du fichier"},
    {"NetFileInfoCtrl", "connectToCRATxt", "Connect to the CRA", "Se connecter à l'ARC"},
    {"NetFileInfoCtrl", "mrq_connectToCRATxt", "Connect to Revenu Québec", "Se connecter à Revenu Québec"},
    {"NetFileInfoCtrl", "connectingToCRATxt", "Connecting to the CRA...", "Connexion à l'ARC..."},
    {"NetFileInfoCtrl", "mrq_connectingToCRATxt", "Connecting to Revenu Québec...", "Connexion à Revenu Québec..."},
    {"NetFileInfoCtrl", "okTxt", "OK", "OK"},
};
}  // namespace

// Can be called from each place that needs the texts, in any order and from several threads,
// because the flag is shared by all calls.
void registerPersonalTexts() {
  static std::once_flag once;
  // A second thread arriving during the first run waits until it has finished, so a caller that
  // returns from here finds every row registered. If the function throws, the flag stays unset and
  // the next call starts again from the first row.
  std::call_once(once, [] {
    // The page goes first here, whereas DialogTexts::text takes the id first; both are strings, so
    // a mix-up compiles.
    for (const auto& t : kTexts) DialogTexts::addBuiltIn(t.page, t.id, t.english, t.french);
  });
}

}  // namespace ld
