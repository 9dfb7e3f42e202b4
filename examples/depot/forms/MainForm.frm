inherited DepotMainForm: TDepotMainForm
  Height = 402
  Caption = 'Склад — главное окно'
  Menu = MainMenu
  OnCreate = FormCreate
  object ItemsLB: TListBox
    Left = 16
    Top = 44
    Width = 260
    Height = 200
    Items.Strings = (
      'Болты М6'
      'Гайки М6'
      'Шайбы')
    ItemIndex = 0
    Hint = 'Товары на складе'
  end
  object ItemEdit: TEdit
    Left = 292
    Top = 44
    Width = 204
    Height = 22
    Text = 'Новая позиция'
    Hint = 'Название новой позиции'
  end
  object AddBTN: TButton
    Left = 292
    Top = 76
    Width = 204
    Height = 28
    Caption = 'Добавить позицию'
    OnClick = AddBTNClick
  end
  object MainMenu: TMainMenu
    object FileMI: TMenuItem
      Caption = 'Файл'
      object StockMI: TMenuItem
        Caption = 'Окно остатков'
        OnClick = StockMIClick
      end
      object SettingsMI: TMenuItem
        Caption = 'Настройки…'
        OnClick = SettingsMIClick
      end
      object FileSepMI: TMenuItem
        Caption = '-'
      end
      object ExitMI: TMenuItem
        Caption = 'Выход'
        OnClick = CloseBTNClick
      end
    end
    object LanguageMI: TMenuItem
      Caption = 'Язык'
    end
    object HelpMI: TMenuItem
      Caption = 'Справка'
      object AboutMI: TMenuItem
        Caption = 'О программе'
        OnClick = AboutMIClick
      end
    end
  end
end
