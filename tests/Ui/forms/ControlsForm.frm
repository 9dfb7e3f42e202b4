object ControlsForm: TControlsForm
  Left = 120
  Top = 80
  Width = 470
  Height = 360
  Caption = 'Настройки'
  Font.Name = 'Tahoma'
  Font.Size = 9
  Menu = MainMenu
  object OptionsGB: TGroupBox
    Left = 12
    Top = 8
    Width = 210
    Height = 104
    Caption = 'Параметры'
    Hint = 'Как работает программа'
  end
  object AutoSaveCB: TCheckBox
    Left = 24
    Top = 28
    Width = 190
    Height = 20
    Caption = 'Сохранять сам'
    Checked = True
    Hint = 'Сохранять каждые пять минут'
  end
  object LightRB: TRadioButton
    Left = 24
    Top = 54
    Width = 190
    Height = 20
    Caption = 'Светлая тема'
    Checked = True
  end
  object DarkRB: TRadioButton
    Left = 24
    Top = 80
    Width = 190
    Height = 20
    Caption = 'Тёмная тема'
  end
  object NameLBL: TLabel
    Left = 240
    Top = 12
    Width = 200
    Height = 18
    Caption = 'Ваше имя:'
    Hint = 'Как к вам обращаться'
  end
  object NameEdit: TEdit
    Left = 240
    Top = 32
    Width = 200
    Height = 22
    Text = 'Гость'
    Hint = 'Введите имя'
  end
  object SizeCB: TComboBox
    Left = 240
    Top = 66
    Width = 200
    Height = 120
    Items.Strings = (
      'Мелкий'
      'Средний'
      'Крупный')
    ItemIndex = 2
    Hint = 'Размер шрифта'
  end
  object ColoursLB: TListBox
    Left = 12
    Top = 124
    Width = 210
    Height = 90
    Items.Strings = (
      'Красный'
      'Зелёный'
      'Синий')
    ItemIndex = 1
  end
  object OkBTN: TButton
    Left = 340
    Top = 250
    Width = 100
    Height = 28
    Caption = 'Готово'
  end
  object StatusBar: TStatusBar
    Left = 0
    Top = 292
    Width = 464
    Height = 22
    Panels = <
      item
        Text = 'Без изменений'
        Width = 200
      end
      item
        Text = 'Тема: светлая'
      end>
  end
  object MainMenu: TMainMenu
    object FileMI: TMenuItem
      Caption = 'Файл'
      object OpenMI: TMenuItem
        Caption = 'Открыть…'
        OnClick = OpenMIClick
      end
      object RecentMI: TMenuItem
        Caption = 'Недавние'
        object Recent1MI: TMenuItem
          Caption = 'Отчёт за май'
          Checked = True
        end
        object Recent2MI: TMenuItem
          Caption = 'Отчёт за июнь'
        end
      end
      object FileSepMI: TMenuItem
        Caption = '-'
      end
      object ExitMI: TMenuItem
        Caption = 'Выход'
        OnClick = ExitMIClick
      end
    end
    object HelpMI: TMenuItem
      Caption = 'Справка'
      object AboutMI: TMenuItem
        Caption = 'О программе'
        OnClick = AboutMIClick
      end
    end
  end
  object ContextPM: TPopupMenu
    object CopyMI: TMenuItem
      Caption = 'Копировать'
    end
    object PasteMI: TMenuItem
      Caption = 'Вставить'
    end
  end
end
