object SettingsDialog: TSettingsDialog
  Left = 220
  Top = 160
  Width = 440
  Height = 330
  Caption = 'Настройки'
  Font.Name = 'Tahoma'
  Font.Size = 9
  object ViewGB: TGroupBox
    Left = 12
    Top = 8
    Width = 200
    Height = 110
    Caption = 'Вид'
  end
  object CompactRB: TRadioButton
    Left = 24
    Top = 30
    Width = 180
    Height = 20
    Caption = 'Компактный список'
    Checked = True
  end
  object DetailedRB: TRadioButton
    Left = 24
    Top = 56
    Width = 180
    Height = 20
    Caption = 'Подробный список'
  end
  object AutoSaveCB: TCheckBox
    Left = 24
    Top = 84
    Width = 180
    Height = 20
    Caption = 'Сохранять сам'
    Checked = True
    Hint = 'Сохранять изменения каждые пять минут'
  end
  object UserLBL: TLabel
    Left = 228
    Top = 12
    Width = 190
    Height = 18
    Caption = 'Кладовщик:'
  end
  object UserEdit: TEdit
    Left = 228
    Top = 32
    Width = 190
    Height = 22
    Text = 'Иванов'
    Hint = 'Фамилия кладовщика'
  end
  object UnitLBL: TLabel
    Left = 228
    Top = 64
    Width = 190
    Height = 18
    Caption = 'Единица учёта:'
  end
  object UnitCB: TComboBox
    Left = 228
    Top = 84
    Width = 190
    Height = 120
    Items.Strings = (
      'Штуки'
      'Килограммы'
      'Ящики')
    ItemIndex = 0
    Hint = 'В чём считать остатки'
  end
  object OkBTN: TButton
    Left = 212
    Top = 250
    Width = 100
    Height = 28
    Caption = 'Сохранить'
    OnClick = OkBTNClick
  end
  object CancelBTN: TButton
    Left = 320
    Top = 250
    Width = 100
    Height = 28
    Caption = 'Отмена'
    OnClick = CancelBTNClick
  end
end
